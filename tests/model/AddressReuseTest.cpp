// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The library keeps some things aside, by object: metadata, the id texts it
// handed out, the index of nodes by id, the journal that records a node.
// Records are reused, so an object is often made exactly where a destroyed
// one stood; it must inherit nothing.

#include <quorl/Compound.h>
#include <quorl/EditJournal.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Makes objects until one stands where `gone` stood, keeping the others alive
// meanwhile; null when none does (a build that holds freed memory back).
template <class Object>
AddRefWrapper<Object> madeAt(const void* gone, const std::function<AddRefWrapper<Object>()>& make)
{
    std::vector<AddRefWrapper<Object>> elsewhere;
    for (int i = 0; i < 10000; ++i) {
        AddRefWrapper<Object> object = make();
        if (static_cast<const void*>(object.get()) == gone)
            return object;
        elsewhere.push_back(object);
    }
    return AddRefWrapper<Object>();
}

// A node "Made" owning a compound, made where `gone` stood; null as madeAt.
AddRefWrapper<Node> compoundNodeMadeAt(const void* gone)
{
    return madeAt<Node>(gone, [] {
        const AddRefWrapper<Node> node = Node::createNew(nullptr, "Made");
        Compound::createNew(node, "Made");
        return node;
    });
}

} // namespace

TEST(AddressReuse, ANodeWhereAnotherWasHasOnlyItsOwnMetadataIdAndIndexEntry)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    Compound::createNew(root, "Root");
    AddRefWrapper<Node> gone = Node::createNew(nullptr, "Gone");
    gone->metadata().set("ui:comment", MetadataValue::text("the old node's"));
    ASSERT_TRUE(root->getAsCompound()->nodes().add(gone));
    const std::string goneId = gone->getId(); // also keeps the id text aside
    ASSERT_EQ(findNodeById(root, goneId.c_str()), gone);
    ASSERT_TRUE(root->getAsCompound()->nodes().remove(gone));
    const void* const address = gone.get();
    gone = AddRefWrapper<Node>();

    const AddRefWrapper<Node> made = madeAt<Node>(address, [] { return Node::createNew(nullptr, "Made"); });
    if (!made)
        GTEST_SKIP() << "no node was made where the destroyed one stood";
    const Node& constMade = *made;
    EXPECT_EQ(constMade.metadata().size(), 0);
    EXPECT_EQ(made->metadata().size(), 0);
    EXPECT_NE(std::string(made->getId()), goneId);
    EXPECT_FALSE(findNodeById(root, goneId.c_str()));
    ASSERT_TRUE(root->getAsCompound()->nodes().add(made));
    EXPECT_FALSE(findNodeById(root, goneId.c_str()));
    EXPECT_EQ(findNodeById(root, made->getId()), made);
}

TEST(AddressReuse, ATopNodeWhereAnotherWasGetsAnIndexOfItsOwnNetwork)
{
    AddRefWrapper<Node> gone = Node::createNew(nullptr, "Gone");
    Compound::createNew(gone, "Gone");
    const AddRefWrapper<Node> child = Node::createNew(nullptr, "Child");
    ASSERT_TRUE(gone->getAsCompound()->nodes().add(child));
    ASSERT_EQ(findNodeById(gone, child->getId()), child); // indexes the network under `gone`
    ASSERT_TRUE(gone->getAsCompound()->nodes().remove(child));
    const void* const address = gone.get();
    gone = AddRefWrapper<Node>();

    const AddRefWrapper<Node> made = compoundNodeMadeAt(address);
    if (!made)
        GTEST_SKIP() << "no node was made where the destroyed one stood";
    EXPECT_FALSE(findNodeById(made, child->getId()));
    const AddRefWrapper<Node> own = Node::createNew(nullptr, "Own");
    ASSERT_TRUE(made->getAsCompound()->nodes().add(own));
    EXPECT_EQ(findNodeById(made, own->getId()), own);
}

TEST(AddressReuse, ANodeWhereARecordedOneWasIsNotRecorded)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    Compound::createNew(root, "Root");
    EditJournal journal(root);
    AddRefWrapper<Node> gone = Node::createNew(nullptr, "Gone");
    ASSERT_TRUE(root->getAsCompound()->nodes().add(gone));
    const AddRefWrapper<Node> leaf = Node::createNew(nullptr, "Leaf");
    ASSERT_TRUE(Compound::createNew(gone, "Gone")->nodes().add(leaf));
    leaf->setName("Renamed"); // the journal of `gone` is looked for, and known from now on
    ASSERT_TRUE(root->getAsCompound()->nodes().remove(gone));
    journal.clear();
    const void* const address = gone.get();
    gone = AddRefWrapper<Node>();

    const AddRefWrapper<Node> made = compoundNodeMadeAt(address);
    if (!made)
        GTEST_SKIP() << "no node was made where the destroyed one stood";
    const AddRefWrapper<Node> own = Node::createNew(nullptr, "Own");
    ASSERT_TRUE(made->getAsCompound()->nodes().add(own));
    own->setName("Renamed");
    EXPECT_FALSE(journal.canUndo());
}

TEST(AddressReuse, APortOrCompoundWhereAnotherWasHasNoMetadata)
{
    const AddRefWrapper<Node> owner = Node::createNew(nullptr, "Owner");
    AddRefWrapper<Port> gonePort = Port::createNew("gone", kPortInput);
    gonePort->metadata().set("ui:comment", MetadataValue::text("the old port's"));
    const void* const portAddress = gonePort.get();
    gonePort = AddRefWrapper<Port>();
    const AddRefWrapper<Port> port = madeAt<Port>(portAddress, [] { return Port::createNew("made", kPortInput); });
    if (port) {
        EXPECT_EQ(port->metadata().size(), 0);
        EXPECT_EQ(port->metadata().get("ui:comment"), nullptr);
    }

    AddRefWrapper<Node> goneOwner = Node::createNew(nullptr, "GoneOwner");
    Compound::createNew(goneOwner, "GoneOwner")->metadata().set("ui:comment", MetadataValue::text("old"));
    const void* const compoundAddress = goneOwner->getAsCompound().get();
    goneOwner = AddRefWrapper<Node>();
    const AddRefWrapper<Compound> compound =
        madeAt<Compound>(compoundAddress, [] { return Compound::createNew(Node::createNew(nullptr, "Made"), "Made"); });
    if (compound) {
        EXPECT_EQ(compound->metadata().size(), 0);
    }
    if (!port && !compound)
        GTEST_SKIP() << "nothing was made where the destroyed objects stood";
}
