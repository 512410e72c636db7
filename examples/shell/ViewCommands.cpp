// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Commands that show the registry and the document without changing anything.

#include "Commands.h"

#include "Document.h"
#include "DotExport.h"
#include "EveryNode.h"
#include "PathLookup.h"
#include "PortText.h"
#include "ShellStatus.h"

#include <quorl/Compound.h>
#include <quorl/Host.h>
#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/NodeList.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace QuorlShell {

namespace {

// Prints runtimes, node libraries, data types and the node tree as text, and writes the network
// out through writeDot(). Each command settles what it has to show first and returns an error
// status if that fails; otherwise it prints and returns success. The tree and the dump share
// nodeArgument(), so both take an optional node and fall back to the root. Nested output gets its
// left margin from one indentation helper.
std::string indentation(int depth)
{
    // Two blanks a level, so depth 3 gives six. The depth must not be negative: as an unsigned
    // length it would be huge and the string constructor would throw.
    return std::string(2 * depth, ' ');
}

// Calls itself for sub-libraries, one level deeper, after the library's own nodes. From depth 0
// the name has no margin, its nodes and the names of its sub-libraries have two blanks, and the
// nodes of those have four.
void printLibrary(Session& session, Quorl::NodeLibrary& library, int depth)
{
    std::cout << indentation(depth) << library.getName() << '\n';
    for (int i = 0; i < library.getNumberOfNodes(); ++i) {
        const Quorl::AddRefWrapper<Quorl::NodeDefinition> kind = library.getNodeAt(i);
        std::cout << indentation(depth + 1) << kind->getName() << "  " << portSignature(*kind) << '\n';
    }
    for (int i = 0; i < library.getNumberOfSubLibraries(); ++i)
        printLibrary(session, *library.getSubLibraryAt(i), depth + 1);
}

std::string kindOf(Quorl::Node& node)
{
    // A compound of type Mix gives "Mix, compound", one without a type name "compound", and a
    // plain node without one "-", so the column is never blank.
    std::string kind = node.getNodeTypeName();
    if (node.isCompound())
        kind = kind.empty() ? "compound" : kind + ", compound";
    return kind.empty() ? "-" : kind;
}

void printTreeOf(Quorl::Node& top)
{
    forEveryNode(top, [](Quorl::Node& node, int depth) {
        std::cout << indentation(depth) << pathOf(node) << "  " << kindOf(node) << "  "
                  << portSignature(node.inputs(), node.outputs()) << '\n';
    });
}

// The node an optional NODE argument names; the root node without one.
Quorl::StatusStr nodeArgument(Session& session, const Arguments& arguments, Quorl::AddRefWrapper<Quorl::Node>& node)
{
    // Only the first argument is looked at; any after it are ignored.
    if (arguments.empty()) {
        node = session.document.getRootNode();
        return {};
    }
    return findNode(session.document, arguments[0], node);
}

} // namespace

Quorl::StatusStr listRuntimes(Session& session, const Arguments&)
{
    Quorl::Host host;
    for (int i = 0; i < host.getNumberOfRuntimes(); ++i) {
        Quorl::Runtime* runtime = host.getRuntimeAt(i);
        Quorl::AddRefWrapper<Quorl::NodeLibrary> library = runtime->getNodeLibrary();
        // The document's runtime is recognised by its address, not by its name.
        std::cout << runtime->getName() << ": " << runtime->getNumberOfPortDataTypes() << " port data types, "
                  << (library ? std::string("node library ") + library->getName() : std::string("no node library"))
                  << (runtime == &session.runtime ? " (the document's runtime)" : "") << '\n';
    }
    return {};
}

Quorl::StatusStr listLibraries(Session& session, const Arguments&)
{
    Quorl::AddRefWrapper<Quorl::NodeLibrary> library = session.runtime.getNodeLibrary();
    // listRuntimes() shows a runtime without a library as an ordinary case; here nothing would be
    // left to list, so it is an error.
    if (!library)
        return error(std::string("the runtime ") + session.runtime.getName() + " has no node library");
    printLibrary(session, *library, 0);
    return {};
}

Quorl::StatusStr listDataTypes(Session& session, const Arguments&)
{
    for (int i = 0; i < session.runtime.getNumberOfPortDataTypes(); ++i)
        std::cout << session.runtime.getPortDataType(i)->getName() << '\n';
    return {};
}

Quorl::StatusStr printTree(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::StatusStr status = nodeArgument(session, arguments, node);
    if (!status)
        return status;
    printTreeOf(*node);
    return {};
}

Quorl::StatusStr printDump(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::StatusStr status = nodeArgument(session, arguments, node);
    if (!status)
        return status;
    // Has to come before getAsCompound(), whose result is dereferenced unchecked below.
    if (!node->isCompound())
        return error(pathOf(*node) + " is not a compound node (dump the compound it stands in)");
    // The dump prints with stdio; keep it in order with what the shell wrote before.
    std::cout.flush();
    node->getAsCompound()->debugPrint();
    // The other half of keeping the order: the dump leaves the stdio buffer before the shell
    // writes its next output.
    std::fflush(stdout);
    return {};
}

Quorl::StatusStr exportDot(Session& session, const Arguments& arguments)
{
    // A file that is really named "-" can still be written by giving it as "./-".
    if (arguments.empty() || arguments[0] == "-") {
        writeDot(session.document, std::cout);
        return {};
    }
    std::filesystem::path file = arguments[0];
    // Opening empties a file that already exists, even if the writing then fails.
    std::ofstream out(file);
    if (out)
        writeDot(session.document, out);
    // Closing writes out what is still buffered, so a full disk may show only now. The test after
    // it therefore covers opening, writing and closing at once.
    out.close();
    if (!out)
        return error("cannot write " + file.string() + ": " + std::strerror(errno));
    // With an error code absolute() reports failure by an empty path instead of throwing, so a
    // file already written is not turned into a failed command.
    std::error_code ignored;
    std::cout << "wrote " << std::filesystem::absolute(file, ignored).string() << '\n';
    return {};
}

} // namespace QuorlShell
