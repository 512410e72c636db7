// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_NODEKINDCATALOG_H
#define QUORL_SHELL_NODEKINDCATALOG_H

#include "NodeKinds.h"

#include <vector>

namespace QuorlShell {

/// The port descriptions of every node kind the loaded plug-ins offer. It points
/// into the plug-ins' tables, which stay valid because plug-ins stay loaded.
class NodeKindCatalog {
public:
    void add(const NodeKindSpec* kinds, int count);
    /// The kind `name` of the library `library` of the runtime `runtime`, or null.
    const NodeKindSpec* find(const char* runtime, const char* library, const char* name) const;

private:
    std::vector<const NodeKindSpec*> m_kinds;
};

} // namespace QuorlShell

#endif
