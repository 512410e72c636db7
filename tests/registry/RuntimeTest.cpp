// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeLibrary.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// A document that counts its rebuilds; `onRebuild` lets a test act from inside one.
class CountingContainer : public Container {
public:
    AddRefWrapper<Node> getRootNode() override { return AddRefWrapper<Node>(); }
    void rebuildCompounds() override
    {
        ++rebuilds;
        // Calling an empty std::function throws std::bad_function_call, so containers without a
        // hook skip it. The count is already raised when the hook runs.
        if (onRebuild)
            onRebuild();
    }
    Runtime* getRuntime() override { return nullptr; }

    int rebuilds = 0;
    std::function<void()> onRebuild;
};

// Finds one type outside its own list and reports its own count of types.
class DerivedRuntime : public Runtime {
public:
    // "shared" is answered from the member and other names from the base class, so this type is
    // known without being in the base list. `name` must not be null, since a std::string is built
    // from it.
    AddRefWrapper<PortDataType> getPortDataType(const char* name) override
    {
        if (std::string(name) == "shared")
            return shared;
        return Runtime::getPortDataType(name);
    }
    using Runtime::getPortDataType;
    // Independent of how many types the list holds, so tests can make the two disagree in either
    // direction.
    int getNumberOfPortDataTypes() override { return reportedCount; }
    AddRefWrapper<NodeLibrary> getNodeLibrary() override { return library; }

    AddRefWrapper<PortDataType> shared = PortDataType::createNew("shared");
    AddRefWrapper<NodeLibrary> library;
    int reportedCount = 0;
};

} // namespace

TEST(Runtime, CreatePortDataTypeKeepsOneTypePerNameInOrderOfFirstCreation)
{
    Runtime runtime;
    AddRefWrapper<PortDataType> first = runtime.createPortDataType("float");
    // The count of 2 is the runtime's own reference plus the handle returned by this call.
    EXPECT_EQ(runtime.createPortDataType("int")->getRefCount(), 2);
    EXPECT_EQ(runtime.createPortDataType("float"), first);
    EXPECT_EQ(runtime.getNumberOfPortDataTypes(), 2);
    EXPECT_EQ(runtime.getPortDataType(0), first);
    EXPECT_STREQ(runtime.getPortDataType(1)->getName(), "int");
    EXPECT_TRUE(runtime.getPortDataType(-1).isNull());
    EXPECT_TRUE(runtime.getPortDataType(2).isNull());

    EXPECT_EQ(runtime.getPortDataType("float"), first);
    EXPECT_TRUE(runtime.getPortDataType("Float").isNull());
    EXPECT_TRUE(runtime.getPortDataType("floa").isNull());

    // A renamed type keeps its position, and its old name is free again.
    first->setName("real");
    // Lookup uses the type's current name, not the one it was created with. That is why creating
    // "float" now makes another object while position 0 still holds the first.
    EXPECT_EQ(runtime.getPortDataType("real"), first);
    EXPECT_NE(runtime.createPortDataType("float"), first);
    EXPECT_EQ(runtime.getPortDataType(0), first);
}

TEST(Runtime, CreatePortDataTypeHonoursDerivedLookup)
{
    DerivedRuntime runtime;
    // createPortDataType honours the overridden lookup, so the shared type is returned and not
    // added to the list.
    EXPECT_EQ(runtime.createPortDataType("shared"), runtime.shared);
    // A high reported count rules out the count as the reason for the null below, which leaves the
    // empty list.
    runtime.reportedCount = 100;
    EXPECT_TRUE(runtime.getPortDataType(0).isNull()) << "nothing was appended";
    runtime.createPortDataType("own");
    EXPECT_STREQ(runtime.getPortDataType(0)->getName(), "own");
}

TEST(Runtime, PortDataTypeAtIndexIsBoundedByReportedCountAndList)
{
    DerivedRuntime runtime;
    runtime.createPortDataType("float");
    // The list holds one type, but the reported count of 0 already excludes index 0.
    runtime.reportedCount = 0;
    EXPECT_TRUE(runtime.getPortDataType(0).isNull());
    // A derived count larger than the list must not read past its end.
    runtime.reportedCount = 5;
    // With 5 reported and one held, index 0 is valid, while index 1 is within the reported count
    // but past the end of the list.
    EXPECT_FALSE(runtime.getPortDataType(0).isNull());
    EXPECT_TRUE(runtime.getPortDataType(1).isNull());
}

TEST(Runtime, NodeLibraryIsHeldAndSearched)
{
    Runtime runtime;
    EXPECT_TRUE(runtime.getNodeLibrary().isNull());
    EXPECT_TRUE(runtime.findLibrary("Root").isNull());

    AddRefWrapper<NodeLibrary> deep = NodeLibrary::createNew("Deep");
    AddRefWrapper<NodeLibrary> root = NodeLibrary::createNew("Root");
    AddRefWrapper<NodeLibrary> child = NodeLibrary::createNew("Child");
    child->addSubLibrary(deep);
    root->addSubLibrary(child);
    runtime.setNodeLibrary(root);
    // Setting the same library again must not add a reference: the local handle and the runtime
    // make 2.
    runtime.setNodeLibrary(root);
    EXPECT_EQ(root->getRefCount(), 2);
    EXPECT_EQ(runtime.getNodeLibrary(), root);
    EXPECT_EQ(runtime.findLibrary("Root"), root);
    EXPECT_EQ(runtime.findLibrary("Deep"), deep);
    EXPECT_TRUE(runtime.findLibrary("root").isNull());

    AddRefWrapper<NodeLibrary> empty;
    runtime.setNodeLibrary(empty);
    EXPECT_EQ(root->getRefCount(), 1);
    EXPECT_TRUE(runtime.getNodeLibrary().isNull());
    EXPECT_TRUE(runtime.findLibrary("Root").isNull());
}

TEST(Runtime, NodeLibraryMayBeGivenAsATemporaryAndReachesAnOverride)
{
    Runtime runtime;
    runtime.setNodeLibrary(NodeLibrary::createNew("Made"));
    ASSERT_FALSE(runtime.getNodeLibrary().isNull());
    // The runtime's reference and the handle returned here make 2, so the temporary's own
    // reference is gone.
    EXPECT_EQ(runtime.getNodeLibrary()->getRefCount(), 2);

    // The handle-by-value form still goes through a derived runtime's override.
    class SeeingRuntime : public Runtime {
    public:
        using Runtime::setNodeLibrary;
        void setNodeLibrary(AddRefWrapper<NodeLibrary>& library) override
        {
            ++calls;
            Runtime::setNodeLibrary(library);
        }
        int calls = 0;
    } seeing;
    seeing.setNodeLibrary(AddRefWrapper<NodeLibrary>());
    seeing.setNodeLibrary(NodeLibrary::createNew("Made"));
    EXPECT_EQ(seeing.calls, 2);
    EXPECT_FALSE(seeing.getNodeLibrary().isNull());
}

TEST(Runtime, FindLibraryGoesThroughDerivedGetNodeLibrary)
{
    DerivedRuntime runtime;
    // Set in the member, not through setNodeLibrary, so it can be found only if findLibrary calls
    // the virtual getNodeLibrary.
    runtime.library = NodeLibrary::createNew("Elsewhere");
    EXPECT_EQ(runtime.findLibrary("Elsewhere"), runtime.library);
}

TEST(Runtime, ForceRebuildCallsEachRegisteredContainerOnceInAddressOrder)
{
    Runtime runtime;
    runtime.forceRebuildCompounds();

    // Array elements lie at rising addresses, so address order is index order here.
    CountingContainer containers[3];
    std::vector<Container*> order;
    for (CountingContainer& container : containers)
        container.onRebuild = [&order, &container] { order.push_back(&container); };
    // Registered last to first, with one repeated and a null added: the pass still visits 0 and
    // then 2, each once.
    runtime.registerContainer(&containers[2]);
    runtime.registerContainer(&containers[0]);
    runtime.registerContainer(&containers[0]);
    runtime.registerContainer(nullptr);
    runtime.forceRebuildCompounds();
    EXPECT_EQ(order, (std::vector<Container*>{&containers[0], &containers[2]}));

    runtime.unregisterContainer(&containers[0]);
    runtime.unregisterContainer(&containers[1]);
    runtime.forceRebuildCompounds();
    EXPECT_EQ(containers[0].rebuilds, 1);
    EXPECT_EQ(containers[1].rebuilds, 0);
    EXPECT_EQ(containers[2].rebuilds, 2);
}

TEST(Runtime, ContainersMayUnregisterWhileRebuilding)
{
    Runtime runtime;
    CountingContainer containers[3];
    for (CountingContainer& container : containers)
        runtime.registerContainer(&container);
    // The first unregisters itself and the last; the last is then skipped.
    containers[0].onRebuild = [&] {
        runtime.unregisterContainer(&containers[0]);
        runtime.unregisterContainer(&containers[2]);
    };
    // Address order makes container 0 run first. It removes itself while being visited, so the
    // pass must go on to 1 without relying on the removed entry, and must notice that 2 is gone.
    // Walking a copy made at the start, without checking it against the current registrations,
    // would still call 2.
    runtime.forceRebuildCompounds();
    EXPECT_EQ(containers[0].rebuilds, 1);
    EXPECT_EQ(containers[1].rebuilds, 1);
    EXPECT_EQ(containers[2].rebuilds, 0);
}
