// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// An Undo menu on the edit journal: every edit of the network is recorded, a
// step groups what one user action changed, and the menu follows the history
// through the journal's changed callback.

#include <quorl/EditJournal.h>
#include <quorl/Quorl.h>

#include <cstdio>
#include <string>

using namespace Quorl;

namespace {

// The Edit menu's two entries, greyed out (in brackets) when there is nothing to do.
struct UndoMenu {
    explicit UndoMenu(EditJournal& journal) : journal(journal)
    {
        journal.setChangedCallback([this] { show(); });
    }

    void show() const
    {
        std::printf("  menu: %s | %s\n", entry("Undo", journal.canUndo(), journal.undoLabel()).c_str(),
                    entry("Redo", journal.canRedo(), journal.redoLabel()).c_str());
    }

    static std::string entry(const char* verb, bool enabled, const char* label)
    {
        return enabled ? std::string(verb) + " " + label : std::string("[") + verb + "]";
    }

    EditJournal& journal;
};

} // namespace

int main()
{
    const AddRefWrapper<PortDataType> real = PortDataType::createNew("float");
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);

    EditJournal journal(root); // records every change below the root from now on
    const UndoMenu menu(journal);

    std::printf("add two nodes\n");
    const AddRefWrapper<Node> noise = Node::createNew(nullptr, "Noise");
    const AddRefWrapper<Node> blur = Node::createNew(nullptr, "Blur");
    {
        const EditJournal::Step step(journal, "Add Noise and Blur"); // one step for one user action
        top->nodes().add(noise);
        noise->outputs().addPort("out", real);
        top->nodes().add(blur);
        blur->inputs().addPort("in", real);
    }
    std::printf("connect them\n");
    noise->outputs()["out"]->addConnection(blur->inputs()["in"]); // a step of its own, named by the journal

    std::printf("undo\n");
    journal.undo();
    std::printf("  Blur.in has %d connections\n", blur->inputs()["in"]->connectedTo().size());
    std::printf("undo\n");
    journal.undo();
    std::printf("  the root holds %d nodes\n", top->nodes().size());
    std::printf("redo\n");
    journal.redo(); // the very same node objects come back
    std::printf("  the root holds %s and %s\n", top->nodes()[0]->getName(), top->nodes()[1]->getName());
    return 0;
}
