// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

PYBIND11_MODULE(_quorl, module)
{
    module.doc() = "The data model of node networks: nodes, typed ports, connections, nested\n"
                   "compounds, dotted paths, undoable commands, editors and the plug-in registry.";
    // Classes first that others name in their signatures.
    QuorlPython::bindFoundation(module);
    QuorlPython::bindPorts(module);
    QuorlPython::bindNodes(module);
    QuorlPython::bindCompound(module);
    QuorlPython::bindContainer(module);
    QuorlPython::bindMetadata(module);
    QuorlPython::bindEditors(module);
    QuorlPython::bindCommands(module);
    QuorlPython::bindNodeDefinition(module);
    QuorlPython::bindRegistry(module);
    QuorlPython::bindQueries(module);
    QuorlPython::bindDiagnostics(module);
    QuorlPython::bindNetworkCheck(module);
    QuorlPython::bindFormat(module);
    QuorlPython::bindVersion(module);
}
