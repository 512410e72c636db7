// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_JSONINPUT_H
#define QUORL_FORMAT_JSONINPUT_H

#include <nlohmann/json.hpp>

#include <iosfwd>

namespace Quorl {

/// Parses one JSON value, the whole of `in`. Throws FormatError for text that
/// is not well-formed JSON ("line 3, column 7 (in /root/name): syntax error
/// ..."), for an object that holds a key twice, and for nesting deeper than
/// `maxDepth`, before building anything deeper.
nlohmann::json parseJson(std::istream& in, int maxDepth);

} // namespace Quorl

#endif
