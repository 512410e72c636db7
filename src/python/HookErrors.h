// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_HOOKERRORS_H
#define QUORL_PYTHON_HOOKERRORS_H

#include "Bindings.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace QuorlPython {

/// Carries an exception raised by Python code that the library called (a
/// hook, an editor callback, a plug-in function) across the library, which
/// knows no exceptions. The hook's caller sees a refusal; the first exception
/// of the call is raised again once the library has returned. Scopes nest: a
/// hook that calls into the library again gets its own. Each thread has its
/// own scopes, so an exception reaches the call on the thread that raised it.
class HookErrorScope {
public:
    HookErrorScope();
    ~HookErrorScope();
    HookErrorScope(const HookErrorScope&) = delete;
    HookErrorScope& operator=(const HookErrorScope&) = delete;

    /// Raises the first recorded exception, if any.
    void raiseRecorded();

    /// Records the exception being handled (call it from a catch block). With
    /// no scope open it is reported as unraisable, as Python does for errors
    /// in destructors.
    static void recordCurrentException();

    /// Records `error` as recordCurrentException records the exception being handled.
    static void record(py::error_already_set error);

private:
    HookErrorScope* m_outer;
    std::optional<py::error_already_set> m_error;
};

/// Runs `call` into the library in a scope of its own, then raises what a hook raised.
template <class Call>
decltype(auto) callLibrary(Call&& call)
{
    HookErrorScope scope;
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        scope.raiseRecorded();
    } else {
        decltype(auto) result = call();
        scope.raiseRecorded();
        return result;
    }
}

/// A member function as a Python method that runs in a hook error scope.
/// `Self` names the bound class when the function is a base class's.
template <class Self = void, class R, class C, class... A>
auto guarded(R (C::*method)(A...))
{
    using Object = std::conditional_t<std::is_void_v<Self>, C, Self>;
    return
        [method](Object& self, A... args) -> R { return callLibrary([&]() -> R { return (self.*method)(args...); }); };
}

template <class Self = void, class R, class C, class... A>
auto guarded(R (C::*method)(A...) const)
{
    using Object = std::conditional_t<std::is_void_v<Self>, C, Self>;
    return [method](const Object& self, A... args) -> R {
        return callLibrary([&]() -> R { return (self.*method)(args...); });
    };
}

/// Records a TypeError for an answer of `hook` that the library cannot take,
/// naming the hook, what it answered and what it should answer (`expected`).
void recordWrongAnswer(const py::function& hook, py::handle answer, const std::string& expected);

/// What a hook answering R should answer, as recordWrongAnswer says it.
template <class R>
std::string expectedAnswer()
{
    if constexpr (std::is_same_v<R, bool>)
        return "a bool";
    else if constexpr (std::is_same_v<R, int>)
        return "an int";
    else if constexpr (std::is_same_v<R, std::string>)
        return "a str";
    else if constexpr (std::is_same_v<R, std::optional<std::string>>)
        return "a str or None";
    else if constexpr (std::is_same_v<R, py::object>)
        return "an object"; // any answer casts
    else
        return "a " +
               py::type::of<std::remove_pointer_t<decltype(std::declval<R>().get())>>()
                   .attr("__name__")
                   .template cast<std::string>() +
               " or None";
}

/// Calls the Python override `name` of `object`'s hook, or `fallback` when the
/// Python class does not override it. A hook that raises, or whose answer is
/// not an R, answers `refusal`.
template <class R, class T, class Fallback, class... Args>
R askOverride(const T* object, const char* name, R refusal, Fallback&& fallback, Args&&... args)
{
    py::gil_scoped_acquire gil;
    py::function override = py::get_override(object, name);
    if (!override)
        return fallback();
    py::object answer;
    try {
        answer = override(std::forward<Args>(args)...);
        R result = answer.template cast<R>();
        // A text answer reaches the library as a C string.
        if constexpr (std::is_same_v<R, std::string>)
            checkedText(result);
        else if constexpr (std::is_same_v<R, std::optional<std::string>>)
            checkedText(result ? *result : std::string());
        return result;
    } catch (const py::cast_error&) {
        if (answer)
            recordWrongAnswer(override, answer, expectedAnswer<R>());
        else
            HookErrorScope::recordCurrentException();
    } catch (...) {
        HookErrorScope::recordCurrentException();
    }
    return refusal;
}

/// As askOverride, for a callback that answers nothing.
template <class T, class Fallback, class... Args>
void tellOverride(const T* object, const char* name, Fallback&& fallback, Args&&... args)
{
    py::gil_scoped_acquire gil;
    py::function override = py::get_override(object, name);
    if (!override) {
        fallback();
        return;
    }
    try {
        override(std::forward<Args>(args)...);
    } catch (...) {
        HookErrorScope::recordCurrentException();
    }
}

} // namespace QuorlPython

#endif
