// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Completion.h"

#include "Document.h"
#include "PathLookup.h"
#include "Session.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <algorithm>

namespace QuorlShell {

namespace {

// Works out what can complete the word being typed. completionsFor picks a source from the words
// before it: the command table, a flag for file names, the runtime's node library, or the paths in
// the document. The helpers walk that source and pass each candidate to addIfMatching, which keeps
// those that begin with the partial word. A candidate is the whole word, path included, and not
// just the missing tail. Paths are sorted and freed of duplicates; the other words keep the order
// of their source.
bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so "ad" does not match "add"; an empty
    // prefix matches every text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

void addIfMatching(std::vector<std::string>& words, const std::string& word, const std::string& partial)
{
    if (startsWith(word, partial))
        words.push_back(word);
}

// Every LIBRARY/KIND of the library tree below `library`, itself included.
void addNodeKinds(const Quorl::NodeLibrary& library, const std::string& partial, std::vector<std::string>& words)
{
    for (int i = 0; i < library.getNumberOfNodes(); ++i)
        addIfMatching(words, std::string(library.getName()) + "/" + library.getNodeAt(i)->getName(), partial);
    for (int i = 0; i < library.getNumberOfSubLibraries(); ++i)
        addNodeKinds(*library.getSubLibraryAt(i), partial, words);
}

void addPorts(Quorl::PortList& ports, const std::string& prefix, const std::string& partial,
              std::vector<std::string>& words)
{
    for (int i = 0; i < ports.size(); ++i)
        addIfMatching(words, prefix + ports[i]->getName(), partial);
}

// The paths one name below the node that `partial` names up to its last dot:
// that node's child nodes and its ports.
void addPaths(Session& session, const std::string& partial, std::vector<std::string>& words)
{
    std::string parentPath;
    std::string name;
    // A word with no parent path can still become the root's name and nothing else, as paths start
    // there.
    if (!splitLastName(partial, parentPath, name)) {
        addIfMatching(words, session.document.getRootNode()->getName(), partial);
        return;
    }
    Quorl::AddRefWrapper<Quorl::Node> parent = session.document.findNodeFromPath(parentPath.c_str());
    if (!parent)
        return;
    // Candidates carry the parent's path again: "Root.su" is tested against "Root." plus each
    // name, such as "Root.sum1".
    const std::string prefix = parentPath + ".";
    if (Quorl::AddRefWrapper<Quorl::Compound> compound = parent->getAsCompound()) {
        Quorl::NodeList& nodes = compound->nodes();
        for (int i = 0; i < nodes.size(); ++i)
            addIfMatching(words, prefix + nodes[i]->getName(), partial);
    }
    addPorts(parent->inputs(), prefix, partial, words);
    addPorts(parent->outputs(), prefix, partial, words);
}

bool takesFileName(const std::string& command)
{
    return command == "save" || command == "load" || command == "dot";
}

} // namespace

Completions completionsFor(Session& session, const std::vector<std::string>& before, const std::string& partial)
{
    Completions completions;
    if (before.empty() || (before.size() == 1 && before[0] == "help")) {
        for (const CommandSpec& command : commandTable())
            addIfMatching(completions.words, command.name, partial);
        return completions;
    }
    if (takesFileName(before[0])) {
        completions.fileName = true;
        return completions;
    }
    // The count includes add itself, so the kind is offered after "add Root.sum1", while the word
    // straight after add falls through to the paths.
    if (before[0] == "add" && before.size() == 2) {
        if (Quorl::AddRefWrapper<Quorl::NodeLibrary> library = session.runtime.getNodeLibrary())
            addNodeKinds(*library, partial, completions.words);
        return completions;
    }
    addPaths(session, partial, completions.words);
    // A node and a port may share a name; offer it once.
    std::sort(completions.words.begin(), completions.words.end());
    // std::unique drops equal neighbours only, so the sort has to come first.
    completions.words.erase(std::unique(completions.words.begin(), completions.words.end()), completions.words.end());
    return completions;
}

} // namespace QuorlShell
