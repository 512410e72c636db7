// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_STATUSSTR_H
#define QUORL_STATUSSTR_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup foundation
/// @{

/// Result of an operation that can fail with a message: success, or an error
/// with a text (an empty text is still an error). `if (!status)` tests for failure.
class QUORL_API StatusStr {
public:
    /// Success.
    StatusStr();
    /// An error with a copy of `text`, or success when `text` is null.
    StatusStr(const char* text);
    /// Formatted error. A null `format` gives success; a null `arg1` gives an
    /// error whose text is `format` verbatim; otherwise `format` is expanded
    /// printf-style with `arg1` and `arg2` (a null `arg2` counts as the empty
    /// text) and cut to 1023 characters. `format` may hold at most two
    /// conversions, both `%s`; `%%` gives a percent sign.
    StatusStr(const char* format, const char* arg1, const char* arg2);
    /// The same state as `other`, with a copy of its text.
    StatusStr(const StatusStr& other);
    ~StatusStr();

    /// Takes `other`'s state; assigning an object to itself changes nothing.
    void operator=(const StatusStr& other);

    /// True when this holds an error.
    bool operator!() const;
    /// The error text; the empty text on success, never null.
    const char* getErrorString() const;
    /// An error with a copy of `text`, or success when `text` is null.
    void setErrorString(const char* text);
    /// Success.
    void clearError();

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
