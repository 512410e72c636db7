// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "OneThreadInside.h"

namespace py = pybind11;

PYBIND11_MODULE(_quorl, module)
{
    module.doc() = "The data model of node networks: nodes, typed ports, connections, nested\n"
                   "compounds, dotted paths, undoable commands, editors and the plug-in registry.";
    // Signatures name the Python types of their arguments only when those are
    // registered: every type first, then the members. Types are made in the
    // module "quorl", whose name they then show, as the package exports them.
    const py::object extensionName = module.attr("__name__");
    module.attr("__name__") = "quorl";
    QuorlPython::declareFoundation(module);
    QuorlPython::declarePorts(module);
    QuorlPython::declareNodes(module);
    QuorlPython::declareCompound(module);
    QuorlPython::declareContainer(module);
    QuorlPython::declareMetadata(module);
    QuorlPython::declareEditors(module);
    QuorlPython::declareCommands(module);
    QuorlPython::declareJournal(module);
    QuorlPython::declareNodeDefinition(module);
    QuorlPython::declareRegistry(module);
    QuorlPython::declareFormat(module);
    QuorlPython::declareDiff(module);
    module.attr("__name__") = extensionName;

    QuorlPython::bindFoundation(module);
    QuorlPython::bindPorts(module);
    QuorlPython::bindNodes(module);
    QuorlPython::bindCompound(module);
    QuorlPython::bindContainer(module);
    QuorlPython::bindMetadata(module);
    QuorlPython::bindEditors(module);
    QuorlPython::bindCommands(module);
    QuorlPython::bindJournal(module);
    QuorlPython::bindNodeDefinition(module);
    QuorlPython::bindRegistry(module);
    QuorlPython::bindQueries(module);
    QuorlPython::bindDiagnostics(module);
    QuorlPython::bindNetworkCheck(module);
    QuorlPython::bindFormat(module);
    QuorlPython::bindDiff(module);
    QuorlPython::bindVersion(module);

    QuorlPython::letOneThreadInside(module);
}
