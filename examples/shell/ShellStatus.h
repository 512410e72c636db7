// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_SHELLSTATUS_H
#define QUORL_SHELL_SHELLSTATUS_H

#include <quorl/StatusStr.h>

#include <string>

namespace QuorlShell {

/// A failed status with `text`.
inline Quorl::StatusStr error(const std::string& text)
{
    return Quorl::StatusStr(text.c_str());
}

/// Success for an empty refusal (see EditRules.h), else an error with its text.
inline Quorl::StatusStr unlessRefused(const std::string& refusal)
{
    return refusal.empty() ? Quorl::StatusStr() : error(refusal);
}

} // namespace QuorlShell

#endif
