// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_TEXTARGUMENTS_H
#define QUORL_PYTHON_TEXTARGUMENTS_H

// Every `const char*` the module hands on to the library (paths, names, type
// names, defaults, keys) is a C string: a Python str with a NUL character in
// it would end there, and the library would act on another text than the one
// given (a save to "dir/net\0.bak" would write "dir/net"). This caster takes
// the place of pybind11's own for `char`, for every binding of the module at
// once, and refuses such a str with ValueError, as Python's own calls into C
// do. Every source of the module includes it (through Bindings.h) before any
// binding, so that all of them use it.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace QuorlPython {

/// Raises ValueError if the `size` bytes at `data` hold a NUL character.
void refuseEmbeddedNul(const char* data, std::size_t size);

/// `text`, which the module keeps and later hands on as a C string; raises
/// ValueError if it holds a NUL character.
inline const std::string& checkedText(const std::string& text)
{
    refuseEmbeddedNul(text.data(), text.size());
    return text;
}

} // namespace QuorlPython

namespace pybind11::detail {

template <>
class type_caster<char> {
public:
    bool load(handle source, bool convert)
    {
        if (!source)
            return false;
        if (source.is_none()) {
            // None is the null text, as for pybind11's own caster: only when converting.
            m_none = convert;
            return convert;
        }
        if (!m_text.load(source, convert))
            return false;
        const std::string& text = m_text;
        QuorlPython::refuseEmbeddedNul(text.data(), text.size());
        return true;
    }

    static handle cast(const char* text, return_value_policy policy, handle parent)
    {
        if (!text)
            return none().release();
        return make_caster<std::string>::cast(std::string(text), policy, parent);
    }

    explicit operator char*()
    {
        return m_none ? nullptr : const_cast<char*>(static_cast<std::string&>(m_text).c_str());
    }

    template <typename T>
    using cast_op_type = pybind11::detail::cast_op_type<T>;

    static constexpr auto name = const_name(PYBIND11_STRING_NAME);

private:
    make_caster<std::string> m_text;
    bool m_none = false;
};

} // namespace pybind11::detail

#endif
