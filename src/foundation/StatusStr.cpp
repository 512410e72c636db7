// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/StatusStr.h>

#include <cstdio>
#include <string>

namespace Quorl {

namespace {

constexpr std::size_t kFormatBufferSize = 1024;

} // namespace

struct StatusStr::Impl {
    std::string text;
};

StatusStr::StatusStr() : m_impl(nullptr) {}

StatusStr::StatusStr(const char* text) : m_impl(nullptr)
{
    setErrorString(text);
}

StatusStr::StatusStr(const char* format, const char* arg1, const char* arg2) : m_impl(nullptr)
{
    if (!format)
        return;
    if (!arg1) {
        setErrorString(format);
        return;
    }
    char buffer[kFormatBufferSize];
    // snprintf cuts the text to fit; %s with a null pointer is undefined, so a
    // missing second argument is formatted as the empty text.
    std::snprintf(buffer, sizeof buffer, format, arg1, arg2 ? arg2 : "");
    setErrorString(buffer);
}

StatusStr::StatusStr(const StatusStr& other) : m_impl(other.m_impl ? new Impl(*other.m_impl) : nullptr) {}

StatusStr::~StatusStr()
{
    delete m_impl;
}

void StatusStr::operator=(const StatusStr& other)
{
    if (this == &other)
        return;
    setErrorString(other.m_impl ? other.m_impl->text.c_str() : nullptr);
}

bool StatusStr::operator!() const
{
    return m_impl != nullptr;
}

const char* StatusStr::getErrorString() const
{
    return m_impl ? m_impl->text.c_str() : "";
}

void StatusStr::setErrorString(const char* text)
{
    // Copy before dropping: `text` may be the text this object holds.
    Impl* previous = m_impl;
    m_impl = text ? new Impl{text} : nullptr;
    delete previous;
}

void StatusStr::clearError()
{
    setErrorString(nullptr);
}

} // namespace Quorl
