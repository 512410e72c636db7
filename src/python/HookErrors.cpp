// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "HookErrors.h"

#include <exception>

namespace QuorlPython {

namespace {

// Per thread: a hook that releases the interpreter lets another thread call
// into the library meanwhile, and each exception belongs to the call on its
// own thread that led to it.
thread_local HookErrorScope* innermostScope = nullptr;

// The exception being handled, as a Python error.
py::error_already_set currentAsPythonError()
{
    // Needs an exception in flight, since a bare throw without one ends the program. A Python
    // error is passed on whole; the other branches set Python's error indicator, which the last
    // line takes over.
    try {
        throw;
    } catch (py::error_already_set& error) {
        return std::move(error);
    } catch (py::builtin_exception& error) {
        error.set_error();
    } catch (std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception in a Python hook");
    }
    return py::error_already_set();
}

} // namespace

// Scopes form a chain through m_outer, so they must end in reverse order of creation.
HookErrorScope::HookErrorScope() : m_outer(innermostScope)
{
    innermostScope = this;
}

HookErrorScope::~HookErrorScope()
{
    innermostScope = m_outer;
}

void HookErrorScope::raiseRecorded()
{
    if (!m_error)
        return;
    // Moved out and cleared first, so a second call raises nothing.
    py::error_already_set error = std::move(*m_error);
    m_error.reset();
    throw error;
}

void HookErrorScope::recordCurrentException()
{
    record(currentAsPythonError());
}

void HookErrorScope::record(py::error_already_set error)
{
    if (!innermostScope) {
        error.discard_as_unraisable("in a hook called by quorl outside of any call");
        return;
    }
    // The first error wins; later ones in the same scope are dropped.
    if (!innermostScope->m_error)
        innermostScope->m_error = std::move(error);
}

// The message reads like "Kind.hook answered str, expected an int". The indicator is set only for
// error_already_set to take it up again and clear it.
void recordWrongAnswer(const py::function& hook, py::handle answer, const std::string& expected)
{
    const std::string hookName = py::str(py::getattr(hook, "__qualname__", py::str("a hook")));
    const std::string answered = py::str(py::type::handle_of(answer).attr("__name__"));
    PyErr_SetString(PyExc_TypeError, (hookName + " answered " + answered + ", expected " + expected).c_str());
    HookErrorScope::record(py::error_already_set());
}

} // namespace QuorlPython
