// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_JSONINPUT_H
#define QUORL_FORMAT_JSONINPUT_H

#include "format/JsonDocument.h"

#include <cstddef>
#include <iosfwd>

namespace Quorl {

/// The most keys an object of a network file holds (a node of version 2: id,
/// name, type, in, out, compound and metadata), and one more.
inline constexpr std::size_t kMaxObjectKeys = 8;

/// Parses one JSON value, the whole of `in`. Throws FormatError for text that
/// is not well-formed JSON ("line 3, column 7 (in /root/name): syntax error
/// ..."), for an object that holds a key twice or more than kMaxObjectKeys
/// keys, and for nesting deeper than `maxDepth`, before building anything more.
JsonDocument parseJson(std::istream& in, int maxDepth);

} // namespace Quorl

#endif
