// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Writing a network in the compact layout where the library has one, so that
// the format benchmarks also build against older versions (bench/compare.sh).

#pragma once

#include <quorl/NetworkWriter.h>

#include <ostream>
#include <type_traits>

namespace QuorlBench {

// Whether the library's writer has a compact layout.
template <class Writer, class = void>
struct HasCompactLayout : std::false_type {
};
template <class Writer>
struct HasCompactLayout<Writer, std::void_t<decltype(Writer::kCompact)>> : std::true_type {
};

// The network in the writer's default layout, or in its compact one where it has one.
template <class Writer = Quorl::NetworkWriter>
Quorl::StatusStr writeNetwork(const Quorl::AddRefWrapper<Quorl::Node>& root, std::ostream& out, bool compact)
{
    if constexpr (HasCompactLayout<Writer>::value) {
        if (compact)
            return Writer::write(root, out, Writer::kCompact);
    }
    return Writer::write(root, out);
}

} // namespace QuorlBench
