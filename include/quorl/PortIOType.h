// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTIOTYPE_H
#define QUORL_PORTIOTYPE_H

namespace Quorl {

/// @addtogroup model
/// @{

/// Direction of a port. A compound's inner inputs are kPortOutput (they feed
/// inner nodes) and its inner outputs kPortInput (inner nodes feed them).
enum PortIOType : int {
    kPortInput = 0,  ///< receives: a node's inputs, a compound's inner outputs
    kPortOutput = 1, ///< sends: a node's outputs, a compound's inner inputs
};

/// @}

} // namespace Quorl

#endif
