// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Long node and port lists answer lookups by name from an index. These sessions
// edit such lists at random, with few names so that namesakes are common, and
// after every edit compare each list's entries and every lookup with what a
// plain front-to-back reading of the list gives.

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Each random session keeps a model beside the library's list: a vector of raw pointers that goes
// through the same edits and is then compared by expectEntries. The pool vectors hold references,
// so those pointers stay valid after an entry has left its list. Node lists and port lists have
// separate sessions because they treat duplicates differently: a removal takes out one entry of a
// node but all entries of a port. The last test leaves random edits aside and follows dotted paths
// through a long compound owned by Document.
const std::vector<std::string> kNames = {"", "a", "b", "c", "a.b", "d", "e", "f", "g", "h"};

// Long enough for the lists to index their names.
constexpr int kFillers = 24;

// No name in kNames starts with "filler" and edits append only "b", so no edit can turn another
// entry into, say, "filler23". Once that entry is renamed or gone, looking it up has to give null.
std::string fillerName(int index)
{
    return "filler" + std::to_string(index);
}

// The first entry named `name`, read front to back.
template <class List>
auto firstNamed(List& list, const std::string& name) -> decltype(list[0])
{
    for (int index = 0; index < list.size(); ++index) {
        // Comparing through the virtual getName() makes a LabelledNode count as "a", whatever name
        // was stored in it.
        if (name == list[index]->getName())
            return list[index];
    }
    // A default-made wrapper is null, so the comparison in expectEntries also covers names that no
    // entry has.
    return decltype(list[0])();
}

// The ASSERT macros return from this helper only, not from the test that calls it, so callers must
// look at HasFatalFailure() afterwards. Entry and List are separate parameters so that node lists
// and port lists share the check.
template <class List, class Entry>
void expectEntries(List& list, const std::vector<Entry*>& expected, const std::string& context)
{
    // The size is compared first because the loop below indexes expected by the list's own length.
    ASSERT_EQ(list.size(), static_cast<int>(expected.size())) << context;
    for (int index = 0; index < list.size(); ++index)
        ASSERT_EQ(list[index].get(), expected[static_cast<std::size_t>(index)]) << context << " at " << index;
    for (const std::string& name : kNames)
        ASSERT_EQ(list[name.c_str()], firstNamed(list, name)) << context << ", name '" << name << "'";
    ASSERT_EQ(list[fillerName(kFillers - 1).c_str()], firstNamed(list, fillerName(kFillers - 1))) << context;
}

// Models removal from a node list, where one entry goes and later duplicates stay: taking n from
// [n, m, n] leaves [m, n].
template <class Entry>
void eraseFirst(std::vector<Entry*>& entries, Entry* entry)
{
    for (auto at = entries.begin(); at != entries.end(); ++at) {
        if (*at == entry) {
            entries.erase(at);
            return;
        }
    }
}

// A node whose shown name is not its stored one, as a host class may make it.
class LabelledNode : public Node {
public:
    using Node::Node;
    // setName() and appendString() change the stored name but not this one, so an index built from
    // stored names would miss the node under "a".
    const char* getName() const override { return "a"; }
};

// Two lists are edited side by side and share nodes, so one rename may have to show up in both.
// After a step both lists are checked, not just the one that was edited.
TEST(NameLookup, NodeListsAgreeWithAScanThroughRandomEdits)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> first = Compound::createNew(root, nullptr);
    const AddRefWrapper<Node> other = Node::createNew(nullptr, "Other");
    const AddRefWrapper<Compound> second = Compound::createNew(other, nullptr);
    NodeList* lists[] = {&first->nodes(), &second->nodes()};
    std::vector<Node*> expected[2];
    std::vector<AddRefWrapper<Node>> pool;
    for (int index = 0; index < kFillers; ++index) {
        pool.push_back(Node::createNew(nullptr, fillerName(index).c_str()));
        for (int list = 0; list < 2; ++list) {
            lists[list]->add(pool.back());
            expected[list].push_back(pool.back().get());
        }
    }
    // This node starts in neither list; it enters one when an "add" step happens to draw it from
    // the pool.
    pool.push_back(AddRefWrapper<Node>(new LabelledNode(nullptr)));

    // A fixed seed repeats the same sequence of edits, so the step number in a failure message can
    // be reached again.
    std::mt19937 random(20261224);
    // Gives an index from 0 to count - 1. The count must not be zero, since the remainder would
    // then be undefined.
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    for (int step = 0; step < 4000; ++step) {
        const std::size_t list = pick(2);
        std::vector<Node*>& entries = expected[list];
        std::string edit;
        switch (pick(6)) {
        case 0: {
            // A new node, or one already in this list or the other.
            if (pick(2) == 0)
                pool.push_back(Node::createNew(nullptr, kNames[pick(kNames.size())].c_str()));
            // The reference is taken after the push_back above, which may move the pool's
            // elements.
            const AddRefWrapper<Node>& node = pool[pick(pool.size())];
            lists[list]->add(node);
            entries.push_back(node.get());
            edit = "add";
            break;
        }
        case 1:
            // Removals keep the list long enough to stay indexed.
            if (entries.size() > kFillers) {
                // The draw may land on a later duplicate, but remove() is given the node and not a
                // position, so list and model both drop its first entry.
                Node* node = entries[pick(entries.size())];
                EXPECT_TRUE(lists[list]->remove(AddRefWrapper<Node>(node)));
                eraseFirst(entries, node);
            }
            edit = "remove";
            break;
        case 2: {
            const std::string& name = kNames[pick(kNames.size())];
            const AddRefWrapper<Node> node = (*lists[list])[name.c_str()];
            if (node && entries.size() > kFillers) {
                // removeNode() has to pick the same node as the lookup just before it. The wrapper
                // keeps that node alive while its entry is taken out.
                EXPECT_EQ(lists[list]->getParentCompound()->removeNode(name.c_str()), node);
                eraseFirst(entries, node.get());
            }
            edit = "removeNode " + name;
            break;
        }
        case 3:
            // The renamed node may stand in one list, in both, in neither, or several times in
            // one. The lists are not called here, yet their next lookups must reflect the new
            // name.
            pool[pick(pool.size())]->setName(kNames[pick(kNames.size())].c_str());
            edit = "rename";
            break;
        case 4:
            // Appending "b" to "a" gives "ab", so a lookup of "a" must move on to the next
            // namesake or give null.
            pool[pick(pool.size())]->appendString(pick(2) ? "" : "b");
            edit = "append";
            break;
        case 5:
            // With six kinds of edit this comes to about one step in 120, or some 33 assignments
            // in the 4000 steps. Afterwards both lists hold the same entries and drift apart
            // again.
            if (pick(20) == 0) {
                *lists[list] = *lists[1 - list];
                entries = expected[1 - list];
            }
            edit = "assign";
            break;
        }
        for (int index = 0; index < 2; ++index)
            expectEntries(*lists[index], expected[index], "step " + std::to_string(step) + " " + edit);
        // Stops at the first mismatch; later steps would only repeat it, as the model no longer
        // matches the list.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Adds to the node session what port lists have of their own: moving an entry, onPortDeleted() and
// findPort().
TEST(NameLookup, PortListsAgreeWithAScanThroughRandomEdits)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "Node");
    PortList& inputs = node->inputs();
    std::vector<Port*> expected;
    std::vector<AddRefWrapper<Port>> pool;
    for (int index = 0; index < kFillers; ++index) {
        pool.push_back(inputs.addPort(fillerName(index).c_str(), nullptr));
        expected.push_back(pool.back().get());
    }

    std::mt19937 random(1224);
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    for (int step = 0; step < 4000; ++step) {
        std::string edit;
        switch (pick(7)) {
        case 0:
            if (pick(2) == 0) {
                pool.push_back(inputs.addPort(kNames[pick(kNames.size())].c_str(), nullptr));
            } else {
                // The same port a second time.
                pool.push_back(pool[pick(pool.size())]);
                // The drawn port may also have been removed earlier, in which case this puts it
                // back at the end of the list.
                inputs.add(pool.back());
            }
            expected.push_back(pool.back().get());
            edit = "add";
            break;
        case 1:
            // Removals keep the list long enough to stay indexed.
            if (expected.size() > kFillers) {
                Port* port = expected[pick(expected.size())];
                EXPECT_TRUE(inputs.remove(AddRefWrapper<Port>(port)));
                // Unlike a node list, a port list drops all entries of the port at once: removing
                // p from [p, q, p] leaves [q].
                expected.erase(std::remove(expected.begin(), expected.end(), port), expected.end());
            }
            edit = "remove";
            break;
        case 2:
            if (!expected.empty()) {
                const int from = static_cast<int>(pick(expected.size()));
                const int to = static_cast<int>(pick(expected.size()));
                // The target position counts after the port has been taken out. Moving from 1 to 3
                // in [a, b, c, d] gives [a, c, d, b], and from 3 to 1 gives [a, d, b, c]. Equal
                // positions change nothing and still succeed.
                EXPECT_TRUE(inputs.movePort(from, to));
                Port* moved = expected[static_cast<std::size_t>(from)];
                expected.erase(expected.begin() + from);
                expected.insert(expected.begin() + to, moved);
            }
            edit = "move";
            break;
        case 3:
            pool[pick(pool.size())]->setName(kNames[pick(kNames.size())].c_str());
            edit = "rename";
            break;
        case 4:
            pool[pick(pool.size())]->appendString("b");
            edit = "append";
            break;
        case 5:
            if (expected.size() > kFillers) {
                // Taken out without asking, as a compound does with an unpaired port.
                const AddRefWrapper<Port> port(expected[pick(expected.size())]);
                // Counted before the call, because afterwards the list no longer tells how often
                // it held the port.
                const int entries = static_cast<int>(std::count(expected.begin(), expected.end(), port.get()));
                // onPortDeleted() takes the entries out without giving back their references, so
                // the loop below releases one per entry, two for a port listed twice. The local
                // wrapper and the pool hold references of their own, which keeps the port alive
                // throughout.
                inputs.onPortDeleted(port.get());
                for (int count = 0; count < entries; ++count)
                    port->release();
                expected.erase(std::remove(expected.begin(), expected.end(), port.get()), expected.end());
            }
            edit = "onPortDeleted";
            break;
        case 6:
            if (pick(20) == 0) {
                // Goes through the copy constructor and the assignment in turn. The model stays as
                // it is, since the list must come back with the same ports in the same order.
                const AddRefWrapper<PortList> copy(new PortList(inputs));
                inputs = *copy;
            }
            edit = "assign";
            break;
        }
        expectEntries(inputs, expected, "step " + std::to_string(step) + " " + edit);
        // The position of a port comes from the index too, listed or not.
        for (int sample = 0; sample < 8; ++sample) {
            const AddRefWrapper<Port>& port = pool[pick(pool.size())];
            const auto first = std::find(expected.begin(), expected.end(), port.get());
            // A port listed at positions 3 and 9 is found at 3; one that was taken out and not put
            // back gives -1.
            ASSERT_EQ(inputs.findPort(port), first == expected.end() ? -1 : static_cast<int>(first - expected.begin()))
                << "step " << step << " " << edit;
        }
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Supplies the root node from which path lookups start; the other overrides do nothing here.
class Document : public Container {
public:
    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

    // The base class is already constructed when this initialiser runs, so the node can be given
    // this container.
    AddRefWrapper<Node> root = Node::createNew(this, "Root");
};

// A compound long enough to keep its index current from its filling on, whose
// table is large enough to take adds in batches: rounds of edits among
// namesakes, most of them of the entries added last, each round followed by
// checkNetwork, which compares the index with the list.
TEST(NameLookup, AVeryLongCompoundKeepsItsIndexThroughEditsAmongNamesakes)
{
    constexpr int kLong = 60000;
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> compound = Compound::createNew(root, nullptr);
    NodeList& nodes = compound->nodes();
    for (int index = 0; index < kLong; ++index)
        nodes.add(Node::createNew(nullptr, fillerName(index).c_str()));

    std::mt19937 random(20270104);
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto anyName = [&] { return kNames[pick(kNames.size())].c_str(); };
    // One of the last entries, which the index may not have put in its table yet.
    const auto recent = [&] { return nodes[nodes.size() - 1 - static_cast<int>(pick(48))]; };
    const auto anywhere = [&] { return nodes[static_cast<int>(pick(static_cast<std::size_t>(nodes.size())))]; };
    int made = 0;
    for (int round = 0; round < 30; ++round) {
        for (int edit = 0; edit < 60; ++edit) {
            switch (pick(5)) {
            case 0:
                nodes.add(Node::createNew(nullptr, anyName()));
                break;
            case 1:
                nodes.add(Node::createNew(nullptr, ("new" + std::to_string(++made)).c_str()));
                break;
            case 2:
                EXPECT_TRUE(nodes.remove(pick(2) ? recent() : anywhere()));
                break;
            case 3:
                compound->removeNode(anyName());
                break;
            case 4:
                (pick(2) ? recent() : anywhere())
                    ->setName(pick(2) ? anyName() : ("renamed" + std::to_string(++made)).c_str());
                break;
            }
        }
        const StatusStr status = checkNetwork(*root);
        ASSERT_FALSE(!status) << "round " << round << ": " << status.getErrorString();
    }
    for (const std::string& name : kNames)
        EXPECT_EQ(nodes[name.c_str()], firstNamed(nodes, name)) << "name '" << name << "'";
}

// Dots and empty names in a long compound: a path cannot reach a node whose name
// has a dot, an empty name is reached through two adjacent dots, and a trailing
// dot adds no name.
TEST(NameLookup, PathsThroughALongCompoundKeepTheirRules)
{
    Document document;
    const AddRefWrapper<Compound> top = Compound::createNew(document.root, nullptr);
    for (int index = 0; index < kFillers; ++index)
        top->nodes().add(Node::createNew(&document, fillerName(index).c_str()));
    const AddRefWrapper<Node> unnamed = Node::createNew(&document, "");
    top->nodes().add(unnamed);
    const AddRefWrapper<Compound> inside = Compound::createNew(unnamed, nullptr);
    const AddRefWrapper<Node> deep = Node::createNew(&document, "X");
    inside->nodes().add(deep);
    const AddRefWrapper<Port> port = deep->inputs().addPort("in", nullptr);
    const AddRefWrapper<Node> dotted = Node::createNew(&document, "a.b");
    top->nodes().add(dotted);
    dotted->inputs().addPort("in", nullptr);

    const struct {
        const char* path;
        Node* node;
    } nodeCases[] = {
        {"Root..X", deep.get()},  {"Root.", document.root.get()},
        {"Root.a.b", nullptr},    {"Root.filler3", top->nodes()["filler3"].get()},
        {"Root..X.", deep.get()}, {"", nullptr},
    };
    for (const auto& entry : nodeCases)
        EXPECT_EQ(document.findNodeFromPath(entry.path).get(), entry.node) << entry.path;
    EXPECT_EQ(document.findPortFromPath("Root..X.in", kPortInput, Container::eNodePortsOnly), port);
    EXPECT_EQ(document.findPortFromPath("Root..X.in.", kPortInput, Container::eNodePortsOnly), port);
    EXPECT_TRUE(document.findPortFromPath("Root.a.b.in", kPortInput, Container::eNodePortsOnly).isNull());
    EXPECT_EQ(top->nodes()["a.b"], dotted);

    // A rename is seen by the next lookup.
    deep->setName("Y");
    EXPECT_TRUE(document.findNodeFromPath("Root..X").isNull());
    EXPECT_EQ(document.findNodeFromPath("Root..Y"), deep);
}

} // namespace
