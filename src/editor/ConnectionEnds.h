// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CONNECTIONENDS_H
#define QUORL_CONNECTIONENDS_H

#include <quorl/AddRefWrapper.h>

namespace Quorl {

class Port;

/// The two ends of a connection in the order editors receive them, held for
/// the length of a delivery so that a callback cannot destroy them under the
/// others. Ordering needs to know what a port is, which the model knows and
/// this layer does not: the model defines these members (ConnectionEnds.cpp
/// there), so the notifier asks without including a model header.
class ConnectionEnds {
public:
    enum Order {
        kOutputFirst,    ///< the delivering end first: a node input goes second
        kInnerPortFirst, ///< a compound's inner port first
    };

    ConnectionEnds(Order order, const AddRefWrapper<Port>& a, const AddRefWrapper<Port>& b);
    ~ConnectionEnds();
    ConnectionEnds(const ConnectionEnds&) = delete;
    ConnectionEnds& operator=(const ConnectionEnds&) = delete;

    const AddRefWrapper<Port>& first() const { return m_first; }
    const AddRefWrapper<Port>& second() const { return m_second; }

private:
    AddRefWrapper<Port> m_first;
    AddRefWrapper<Port> m_second;
};

} // namespace Quorl

#endif
