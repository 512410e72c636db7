// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Which journal records a change deep in a network, after the pieces above
// the change moved, went, or gained or lost a journal of their own. A change
// is made at the bottom first, so that what the search for its journal found
// is known before the move; the next change must still reach the right one.

#include <quorl/CreateCompoundCommand.h>
#include <quorl/Diagnostics.h>
#include <quorl/EditJournal.h>

#include "commands/CommandFixture.h"
#include "journal/JournalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using QuorlTest::AddRefWrapper;
using QuorlTest::Document;
using QuorlTest::HostCompound;

constexpr int kLevels = 40;
constexpr int kMiddle = kLevels / 2;

// A document whose root holds a tower of compound nodes L0 .. L39, each in the
// one before, with the node Leaf at the bottom, and a journal recording it.
struct Tower {
    Document doc;
    std::vector<AddRefWrapper<HostCompound>> levels;
    AddRefWrapper<Quorl::Node> leaf;
    std::unique_ptr<Quorl::EditJournal> journal;

    Tower()
    {
        HostCompound* parent = &doc.top();
        for (int level = 0; level < kLevels; ++level) {
            levels.push_back(doc.addCompound(*parent, ("L" + std::to_string(level)).c_str()));
            parent = levels.back().get();
        }
        leaf = doc.addNode(*parent, "Leaf", {"in"}, {});
        journal = std::make_unique<Quorl::EditJournal>(doc.root);
    }

    Quorl::Node& level(int index) const { return *levels[index]->getAsNode(); }
    Quorl::NodeList& nodesOf(int index) const { return levels[index]->nodes(); }
};

struct Towers {
    Tower a;
    Tower b;
    // A journal made during the case, for a node inside a tower.
    std::unique_ptr<Quorl::EditJournal> inner;
    // A piece the case takes out of its network lives on here.
    AddRefWrapper<Quorl::Node> kept;
};

struct CoverCase {
    const char* name;
    // Moves pieces about, and returns the journal that must record a change
    // of a's leaf from then on; null for none.
    std::function<Quorl::EditJournal*(Towers&)> move;
};

// A change at the bottom of tower a: the hidden flag of its leaf's input, turned over.
void changeAtTheBottom(Towers& towers)
{
    const AddRefWrapper<Quorl::Port> port = towers.a.leaf->inputs()[0];
    port->hidePort(!port->isPortHidden());
}

// L20, with everything above it, from a's L19 to the bottom of b.
void moveTheUpperHalfIntoB(Towers& towers)
{
    const AddRefWrapper<Quorl::Node> middle(&towers.a.level(kMiddle));
    towers.a.nodesOf(kMiddle - 1).remove(middle);
    towers.b.nodesOf(kLevels - 1).add(middle);
}

// L20 leaves the network, its step is dropped and nothing else holds it: it
// goes with its compound, and L21, kept, stands in no compound.
void destroyTheMiddleLevel(Towers& towers)
{
    towers.kept = AddRefWrapper<Quorl::Node>(&towers.a.level(kMiddle + 1));
    towers.a.nodesOf(kMiddle - 1).remove(AddRefWrapper<Quorl::Node>(&towers.a.level(kMiddle)));
    towers.a.journal->clear();
    towers.a.levels[kMiddle] = AddRefWrapper<HostCompound>();
    EXPECT_FALSE(towers.kept->getParentCompound());
}

// Collapses L20 into a new compound node "Group" in L19's compound, and returns it.
AddRefWrapper<Quorl::Node> collapseTheMiddleLevel(Towers& towers)
{
    std::string parent = "Root";
    for (int level = 0; level < kMiddle; ++level)
        parent += ".L" + std::to_string(level);
    Quorl::CreateCompoundCommand collapse;
    collapse.setParentCompound(&towers.a.doc, parent.c_str());
    collapse.setNewCompoundName("Group");
    collapse.addNodeToMove(("L" + std::to_string(kMiddle)).c_str());
    EXPECT_TRUE(collapse.doit());
    return towers.a.nodesOf(kMiddle - 1)["Group"];
}

const CoverCase kCoverCases[] = {
    {"NothingMoved", [](Towers& t) { return t.a.journal.get(); }},
    {"TheUpperHalfMovedIntoAnotherJournalsNetwork",
     [](Towers& t) {
         moveTheUpperHalfIntoB(t);
         return t.b.journal.get();
     }},
    {"ATowerTakenOutStillNamingItsCompound",
     [](Towers& t) {
         // A node list leaves the parent of a node it removes as it was.
         t.kept = AddRefWrapper<Quorl::Node>(&t.a.level(0));
         t.a.doc.top().nodes().remove(t.kept);
         return t.a.journal.get();
     }},
    {"AMoveIntoAnotherNetworkTakenBackByUndo",
     [](Towers& t) {
         moveTheUpperHalfIntoB(t);
         t.b.journal->undo();
         t.a.journal->undo();
         return t.a.journal.get();
     }},
    {"AJournalMadeForAMiddleNode",
     [](Towers& t) {
         t.inner = std::make_unique<Quorl::EditJournal>(AddRefWrapper<Quorl::Node>(&t.a.level(kMiddle)));
         return t.inner.get();
     }},
    {"TheMiddleNodesJournalDestroyed",
     [](Towers& t) {
         t.inner = std::make_unique<Quorl::EditJournal>(AddRefWrapper<Quorl::Node>(&t.a.level(kMiddle)));
         changeAtTheBottom(t);
         t.inner.reset();
         return t.a.journal.get();
     }},
    {"TheNetworksJournalDestroyed",
     [](Towers& t) {
         t.a.journal.reset();
         return static_cast<Quorl::EditJournal*>(nullptr);
     }},
    {"TheNetworksJournalMadeAgain",
     [](Towers& t) {
         t.a.journal.reset();
         t.a.journal = std::make_unique<Quorl::EditJournal>(t.a.doc.root);
         return t.a.journal.get();
     }},
    {"TheCompoundAboveGoneWithItsOwner",
     [](Towers& t) {
         destroyTheMiddleLevel(t);
         return static_cast<Quorl::EditJournal*>(nullptr);
     }},
    {"TheLevelsBelowAGoneCompoundAddedToAnotherNetwork",
     [](Towers& t) {
         destroyTheMiddleLevel(t);
         t.b.nodesOf(0).add(t.kept);
         return t.b.journal.get();
     }},
    {"AGivenUpCompoundDestroyed",
     [](Towers& t) {
         // L20 takes a new compound; the step keeps the old one until cleared.
         t.kept = AddRefWrapper<Quorl::Node>(&t.a.level(kMiddle + 1));
         Quorl::Compound::createNew(AddRefWrapper<Quorl::Node>(&t.a.level(kMiddle)), "New");
         t.a.levels[kMiddle] = AddRefWrapper<HostCompound>();
         changeAtTheBottom(t);
         t.a.journal->clear();
         EXPECT_FALSE(t.kept->getParentCompound());
         return static_cast<Quorl::EditJournal*>(nullptr);
     }},
    {"ALevelCollapsedIntoANewCompound",
     [](Towers& t) {
         collapseTheMiddleLevel(t);
         return t.a.journal.get();
     }},
    {"ACollapsedLevelMovedOnIntoAnotherNetwork",
     [](Towers& t) {
         const AddRefWrapper<Quorl::Node> group = collapseTheMiddleLevel(t);
         changeAtTheBottom(t);
         t.a.nodesOf(kMiddle - 1).remove(group);
         t.b.nodesOf(0).add(group);
         return t.b.journal.get();
     }},
    {"ACollapseTakenBackByUndo",
     [](Towers& t) {
         Quorl::CreateCompoundCommand collapse;
         collapse.setParentCompound(&t.a.doc, "Root");
         collapse.setNewCompoundName("Group");
         collapse.addNodeToMove("L0");
         collapse.doit();
         changeAtTheBottom(t);
         t.a.journal->undo();
         t.a.journal->undo();
         return t.a.journal.get();
     }},
};

class JournalCoverTest : public testing::TestWithParam<CoverCase> {};

TEST_P(JournalCoverTest, AChangeDeepInsideReachesTheJournalThatCoversItNow)
{
    Towers towers;
    changeAtTheBottom(towers);
    Quorl::EditJournal* const expected = GetParam().move(towers);
    Quorl::EditJournal* const journals[] = {towers.a.journal.get(), towers.b.journal.get(), towers.inner.get()};
    int before[3] = {};
    for (int index = 0; index < 3; ++index)
        before[index] = journals[index] ? journals[index]->undoCount() : 0;
    changeAtTheBottom(towers);
    for (int index = 0; index < 3; ++index) {
        if (!journals[index])
            continue;
        SCOPED_TRACE(index);
        EXPECT_EQ(journals[index]->undoCount() - before[index], journals[index] == expected ? 1 : 0);
    }
    if (expected) {
        ASSERT_TRUE(expected->undo());
        ASSERT_TRUE(expected->redo());
    }
    QuorlTest::expectSound(*towers.a.doc.root);
    QuorlTest::expectSound(*towers.b.doc.root);
}

INSTANTIATE_TEST_SUITE_P(Moves, JournalCoverTest, testing::ValuesIn(kCoverCases),
                         [](const testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// Networks whose compound nodes move among them at random, with journals on
// their roots and on some compound nodes made and destroyed on the way, and
// undo and redo in between: after each move, a rename of a node must reach
// the innermost journal on its chain of parents, found by walking it.
class RandomMoves {
public:
    RandomMoves()
    {
        for (Document& doc : m_docs) {
            m_compounds.push_back(&doc.top());
            m_journals.push_back({doc.root, std::make_unique<Quorl::EditJournal>(doc.root)});
        }
        for (int index = 0; index < 24; ++index) {
            Document& doc = m_docs[below(3)];
            const AddRefWrapper<HostCompound> made = doc.addCompound(*m_compounds[below(m_compounds.size())], "C");
            m_nodes.push_back(made->getAsNode());
            m_compounds.push_back(made.get());
        }
    }

    // One random edit of the networks or their journals.
    void step()
    {
        const int kind = below(10);
        if (kind < 5)
            return move(*m_nodes[below(m_nodes.size())], *m_compounds[below(m_compounds.size())]);
        Watched& watched = m_journals[below(m_journals.size())];
        if (kind == 5)
            watched.journal ? watched.journal.reset() : watched.journal.reset(new Quorl::EditJournal(watched.root));
        else if (kind == 6)
            watchAnotherNode();
        else if (watched.journal && kind == 7)
            watched.journal->undo();
        else if (watched.journal)
            watched.journal->redo();
    }

    // Renames a random node; true when the innermost journal above it, and no
    // other, recorded that.
    bool renameReachesItsJournal()
    {
        Quorl::Node& node = *m_nodes[below(m_nodes.size())];
        std::vector<int> before;
        for (const Watched& watched : m_journals)
            before.push_back(watched.journal ? watched.journal->undoCount() : 0);
        const Quorl::EditJournal* const expected = journalAbove(node);
        node.setName(("N" + std::to_string(++m_renames)).c_str());
        for (std::size_t index = 0; index < m_journals.size(); ++index) {
            const Quorl::EditJournal* journal = m_journals[index].journal.get();
            if (journal && journal->undoCount() - before[index] != (journal == expected ? 1 : 0))
                return false;
        }
        return true;
    }

private:
    struct Watched {
        AddRefWrapper<Quorl::Node> root;
        std::unique_ptr<Quorl::EditJournal> journal;
    };

    int below(std::size_t count) { return static_cast<int>(m_random() % count); }

    static Quorl::Node* ownerAbove(const Quorl::Node& node)
    {
        const AddRefWrapper<Quorl::Compound> parent = node.getParentCompound();
        return parent ? parent->getAsNode().get() : nullptr;
    }

    const Quorl::EditJournal* journalAbove(const Quorl::Node& node) const
    {
        for (const Quorl::Node* above = &node; above; above = ownerAbove(*above)) {
            for (const Watched& watched : m_journals) {
                if (watched.journal && watched.root.get() == above)
                    return watched.journal.get();
            }
        }
        return nullptr;
    }

    // Takes `node` from the list it stands in to `target`, unless `target` lies inside it.
    void move(Quorl::Node& node, Quorl::Compound& target)
    {
        for (const Quorl::Node* above = target.getAsNode().get(); above; above = ownerAbove(*above)) {
            if (above == &node)
                return;
        }
        const AddRefWrapper<Quorl::Node> moved(&node);
        if (const AddRefWrapper<Quorl::Compound> parent = node.getParentCompound())
            parent->nodes().remove(moved);
        target.nodes().add(moved);
    }

    // A journal of its own for a compound node that has none yet.
    void watchAnotherNode()
    {
        const AddRefWrapper<Quorl::Node> node = m_nodes[below(m_nodes.size())];
        for (const Watched& watched : m_journals) {
            if (watched.root == node)
                return;
        }
        m_journals.push_back({node, std::make_unique<Quorl::EditJournal>(node)});
    }

    std::mt19937 m_random{2027};
    Document m_docs[3];
    std::vector<AddRefWrapper<Quorl::Node>> m_nodes;
    std::vector<Quorl::Compound*> m_compounds;
    std::vector<Watched> m_journals;
    int m_renames = 0;
};

TEST(JournalCoverTest, RandomMovesAmongJournalsKeepEveryChangeWithItsJournal)
{
    const Quorl::DiagnosticHandler previous = Quorl::setDiagnosticHandler([](const char*) {});
    RandomMoves moves;
    int wrong = 0;
    for (int step = 0; step < 3000; ++step) {
        moves.step();
        if (!moves.renameReachesItsJournal())
            ++wrong;
    }
    Quorl::setDiagnosticHandler(previous);
    EXPECT_EQ(wrong, 0);
}

} // namespace
