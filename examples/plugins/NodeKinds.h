// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_NODEKINDS_H
#define QUORL_SHELL_NODEKINDS_H

// The contract between quorl-shell and its plug-ins. The library's node
// libraries hold names only, so a plug-in also tells the host which typed
// inputs and outputs each of its node kinds has: it exports, unmangled, a
// function of type NodeKindsFunction under the name kNodeKindsSymbol. The
// table is plain data so that it needs nothing but this header on either side.

namespace QuorlShell {

/// One input or output of a node kind.
struct PortSpec {
    const char* name;
    const char* dataType; ///< the name of one of the runtime's port data types
};

/// One node kind: the node definition `name` in the library `library` of the
/// runtime `runtime`, with its ports in order.
struct NodeKindSpec {
    const char* runtime;
    const char* library;
    const char* name;
    const PortSpec* inputs;
    int inputCount;
    const PortSpec* outputs;
    int outputCount;
};

/// Gives the plug-in's table of node kinds and writes its length to `*count`.
/// The table lives as long as the plug-in stays loaded.
using NodeKindsFunction = const NodeKindSpec* (*)(int* count);

/// The exported name of a plug-in's NodeKindsFunction.
inline constexpr const char* kNodeKindsSymbol = "quorlShellNodeKinds";

} // namespace QuorlShell

#endif
