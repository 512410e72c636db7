// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Port.h>

#include "editor/ConnectionEnds.h"

#include <utility>

namespace Quorl {

// Keeps a connection's two ends in the order asked for: kOutputFirst swaps them when the first is
// an input, any other order when the second is a compound's internal port.
ConnectionEnds::ConnectionEnds(Order order, const AddRefWrapper<Port>& a, const AddRefWrapper<Port>& b)
    : m_first(a),
      m_second(b)
{
    const bool exchange = order == kOutputFirst ? m_first && m_first->getPortIOType() == kPortInput
                                                : m_second && m_second->isCompoundInternalPort();
    if (exchange)
        std::swap(m_first, m_second);
}

ConnectionEnds::~ConnectionEnds() = default;

} // namespace Quorl
