// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "networkfile/FragmentCheck.h"

#include "session/ExactSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/EditJournal.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <cctype>
#include <memory>
#include <vector>

namespace QuorlFuzz {

using Quorl::AddRefWrapper;
using Quorl::Compound;
using Quorl::Node;

namespace {

// A network for fragments to land in: Root holds A (input in, output out) and
// the compound node G (a pair x, holding B with input in), so that paths of
// connections across a copy's edge can resolve. Its runtime knows "float".
class Target : public Quorl::Container {
public:
    Target()
    {
        runtime.createPortDataType("float");
        root = Node::createNew(this, "Root");
        Compound::createNew(root, nullptr);
        const AddRefWrapper<Node> a = add(*root->getAsCompound(), "A");
        a->inputs().addPort("in", runtime.getPortDataType("float"));
        a->outputs().addPort("out", runtime.getPortDataType("float"));
        const AddRefWrapper<Node> g = add(*root->getAsCompound(), "G");
        const AddRefWrapper<Compound> inside = Compound::createNew(g, nullptr);
        inside->createCompoundPort(Quorl::kPortInput, "x", runtime.getPortDataType("float"));
        add(*inside, "B")->inputs().addPort("in", runtime.getPortDataType("float"));
    }

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Quorl::Runtime* getRuntime() override { return &runtime; }

    AddRefWrapper<Node> add(Compound& compound, const char* name)
    {
        const AddRefWrapper<Node> node = Node::createNew(this, name);
        compound.nodes().add(node);
        return node;
    }

    Quorl::Runtime runtime;
    AddRefWrapper<Node> root;
};

// `text` with every id (8-4-4-4-12 hex digits) replaced by one placeholder:
// a paste gives its nodes new ids.
std::string withoutIds(const std::string& text)
{
    static const char* const kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    const std::size_t length = 36;
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t matched = 0;
        while (matched < length && at + matched < text.size() &&
               (kShape[matched] == '-' ? text[at + matched] == '-'
                                       : std::isxdigit(static_cast<unsigned char>(text[at + matched])) != 0))
            ++matched;
        if (matched == length) {
            result += "<id>";
            at += length;
        } else {
            result += text[at++];
        }
    }
    return result;
}

// The file format holds a compound's port pairs as they are, names, data
// types and lengths that differ included, so that checkNetwork's report of
// such a pair is the text's, not the paste's.
bool describesPairs(const std::string& fault)
{
    for (const char* pairing : {" but its compound ", " is paired with the inner port ", " differ in data type"}) {
        if (fault.find(pairing) != std::string::npos)
            return true;
    }
    return false;
}

struct Pasted {
    Quorl::StatusStr status;
    std::vector<AddRefWrapper<Node>> nodes;
};

Pasted pasteInto(Target& target, const std::string& text, int flags)
{
    Quorl::NetworkFactory factory(&target);
    Pasted pasted;
    pasted.status = Quorl::NetworkClipboard::paste(text, target.root->getAsCompound(), factory, &pasted.nodes, flags);
    return pasted;
}

} // namespace

std::string checkFragment(const std::string& text)
{
    // Connections across the edge are kept for some texts and dropped for others.
    const int flags = text.size() % 2 == 0 ? Quorl::NetworkClipboard::kKeepOutsideConnections : 0;
    Target target;
    Quorl::EditJournal journal(target.root);
    const std::string before = exactSnapshot(*target.root);
    const Pasted pasted = pasteInto(target, text, flags);
    const std::string after = exactSnapshot(*target.root);
    if (!pasted.status) {
        if (*pasted.status.getErrorString() == '\0')
            return "a refused paste gave no message";
        if (after != before)
            return std::string("a refused paste changed the network (") + pasted.status.getErrorString() + ")";
        return journal.canUndo() ? "a refused paste left a journal step" : "";
    }
    const Quorl::StatusStr sound = Quorl::checkNetwork(*target.root);
    if (!sound && !describesPairs(sound.getErrorString()))
        return std::string("a paste made an unsound network: ") + sound.getErrorString();
    if (journal.undoCount() != (pasted.nodes.empty() ? 0 : 1))
        return "a paste made " + std::to_string(journal.undoCount()) + " journal steps";
    if (journal.canUndo()) {
        if (!journal.undo() || exactSnapshot(*target.root) != before)
            return "undoing a paste does not give back the network from before it";
        if (!journal.redo() || exactSnapshot(*target.root) != after)
            return "redoing a paste does not give back the network after it";
    }
    if (pasted.nodes.empty())
        return "";

    // What a paste made, copied, holds the same in a fresh network.
    const std::string copied = Quorl::NetworkClipboard::copy(pasted.nodes);
    if (copied.empty())
        return "the pasted nodes cannot be copied";
    Target fresh;
    const Pasted again = pasteInto(fresh, copied, flags);
    if (!again.status)
        return std::string("a copy of pasted nodes cannot be pasted: ") + again.status.getErrorString();
    const std::string recopied = Quorl::NetworkClipboard::copy(again.nodes);
    if (withoutIds(recopied) != withoutIds(copied))
        return "the copy of a pasted copy differs:\n" + copied + "\n---\n" + recopied;
    return "";
}

} // namespace QuorlFuzz
