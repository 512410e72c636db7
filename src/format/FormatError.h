// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_FORMATERROR_H
#define QUORL_FORMAT_FORMATERROR_H

#include <stdexcept>
#include <string>

namespace Quorl {

/// Why a network cannot be written or read, with the place it concerns. It
/// unwinds the writer's and reader's own recursion only: their public
/// operations catch it and return its text as a failed StatusStr.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Quorl

#endif
