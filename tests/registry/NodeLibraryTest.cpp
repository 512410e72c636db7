// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

using Library = AddRefWrapper<NodeLibrary>;

// Builds a library from the bottom up: the children exist before the parent and are added in list
// order. The list's handles are gone once the calling statement ends, so reference counts checked
// later include only named handles and library entries.
Library tree(const char* name, std::initializer_list<Library> children = {})
{
    Library library = NodeLibrary::createNew(name);
    for (const Library& child : children)
        library->addSubLibrary(child);
    return library;
}

std::vector<std::string> nodeNames(const NodeLibrary& library)
{
    std::vector<std::string> names;
    for (int i = 0; i < library.getNumberOfNodes(); ++i)
        names.push_back(library.getNodeAt(i)->getName());
    return names;
}

std::vector<std::string> subLibraryNames(const NodeLibrary& library)
{
    std::vector<std::string> names;
    for (int i = 0; i < library.getNumberOfSubLibraries(); ++i)
        names.push_back(library.getSubLibraryAt(i)->getName());
    return names;
}

// Records its name in a shared log when it is destroyed.
template <class Base>
class Logged : public Base {
public:
    Logged(const char* name, std::vector<std::string>* log) : m_log(log) { this->setName(name); }

protected:
    // Runs before Base's destructor, so the name can still be read. Being protected, it keeps
    // outside code from deleting an object directly or making one on the stack, which leaves
    // destruction to the reference count.
    ~Logged() override { m_log->push_back(this->getName()); }

private:
    std::vector<std::string>* m_log;
};

} // namespace

TEST(NodeLibrary, FindLibraryMatchesOwnNameExactly)
{
    Library math = tree("Math");
    // The search starts with the library itself, and a match is by the whole name: another case, a
    // prefix or a trailing space makes it fail.
    EXPECT_EQ(math->findLibrary("Math"), math);
    EXPECT_TRUE(math->findLibrary("math").isNull());
    EXPECT_TRUE(math->findLibrary("Mat").isNull());
    EXPECT_TRUE(math->findLibrary("Math ").isNull());

    Library unnamed = NodeLibrary::createNew(nullptr);
    EXPECT_STREQ(unnamed->getName(), "");
    EXPECT_EQ(unnamed->findLibrary(""), unnamed);
    EXPECT_TRUE(math->findLibrary("").isNull());
}

TEST(NodeLibrary, FindLibraryTriesDirectChildrenBeforeDescending)
{
    Library deepTarget = tree("Target");
    Library secondChild = tree("Target");
    // deepTarget lies two levels down under the first child, and secondChild one level down. A
    // plain depth-first search would enter First and return deepTarget.
    Library root = tree("Root", {tree("First", {deepTarget}), secondChild});
    EXPECT_EQ(root->findLibrary("Target"), secondChild);
}

TEST(NodeLibrary, FindLibrarySearchesWholeSubtreeOfFirstChildBeforeSecond)
{
    Library greatGrandchild = tree("Target");
    Library grandchildOfSecond = tree("Target");
    // One Target is three levels down under A, the other two levels down under C. A breadth-first
    // search would return the shallower one; the expected result finishes A's subtree before
    // entering C.
    Library root = tree("Root", {tree("A", {tree("B", {greatGrandchild})}), tree("C", {grandchildOfSecond})});
    EXPECT_EQ(root->findLibrary("Target"), greatGrandchild);
    EXPECT_TRUE(root->findLibrary("Missing").isNull());
}

TEST(NodeLibrary, FindLibraryTreatsDotsAndSlashesAsOrdinaryCharacters)
{
    Library dotted = tree("Geo.Mesh");
    // The path from Geo to Mesh comes first here, yet only the library whose own name is
    // "Geo.Mesh" matches.
    Library root = tree("Root", {tree("Geo", {tree("Mesh")}), dotted});
    EXPECT_EQ(root->findLibrary("Geo.Mesh"), dotted);

    Library withoutDotted = tree("Root", {tree("Geo", {tree("Mesh")})});
    EXPECT_TRUE(withoutDotted->findLibrary("Geo.Mesh").isNull());
    EXPECT_TRUE(withoutDotted->findLibrary("Geo/Mesh").isNull());
}

TEST(NodeLibrary, SortOrdersBytesUnsignedAndLeavesSubLibrariesAlone)
{
    Library sub = tree("Sub");
    sub->addNode("d");
    sub->addNode("c");
    Library library = tree("Lib", {sub, tree("Other")});
    // \xC3\xA9 is a two-byte character; as unsigned bytes it sorts after every ASCII name.
    for (const char* name : {"b", "\xC3\xA9", "B", "ab", "a", "Zeta", "a"})
        library->addNode(name);
    EXPECT_EQ(nodeNames(*library), (std::vector<std::string>{"b", "\xC3\xA9", "B", "ab", "a", "Zeta", "a"}));

    library->sort();

    // By byte value B (0x42) and Z (0x5A) precede a (0x61), and 0xC3 comes last. "a" precedes "ab"
    // as its prefix, and both entries named "a" remain.
    EXPECT_EQ(nodeNames(*library), (std::vector<std::string>{"B", "Zeta", "a", "a", "ab", "b", "\xC3\xA9"}));
    EXPECT_EQ(subLibraryNames(*library), (std::vector<std::string>{"Sub", "Other"}));
    EXPECT_EQ(nodeNames(*sub), (std::vector<std::string>{"d", "c"}));
}

TEST(NodeLibrary, PositionsOutOfRangeGiveNullAndRemoveNothing)
{
    Library second = tree("second");
    Library library = tree("Lib", {tree("first"), second, tree("third")});
    library->addNode("only");
    EXPECT_TRUE(library->getNodeAt(-1).isNull());
    EXPECT_TRUE(library->getNodeAt(library->getNumberOfNodes()).isNull());
    EXPECT_TRUE(library->getSubLibraryAt(-1).isNull());
    EXPECT_TRUE(library->getSubLibraryAt(3).isNull());

    library->removeSubLibraryAt(3);
    library->removeSubLibraryAt(-1);
    EXPECT_EQ(subLibraryNames(*library), (std::vector<std::string>{"first", "second", "third"}));

    library->removeSubLibraryAt(0);
    EXPECT_EQ(subLibraryNames(*library), (std::vector<std::string>{"second", "third"}));
    // Removal closes the gap, so second has moved to position 0 and goes this time. Only the local
    // handle still refers to it, hence the count of 1.
    library->removeSubLibraryAt(0);
    EXPECT_EQ(second->getRefCount(), 1) << "the removed entry's reference is released";
}

TEST(NodeLibrary, DuplicatesAreKeptAndEachEntryHoldsAReference)
{
    Library sub = tree("Sub");
    AddRefWrapper<NodeDefinition> definition = NodeDefinition::createNew("Add");
    Library library = tree("Lib", {sub, sub});
    library->addNode(definition);
    library->addNode(definition);
    // Adding by text makes a new definition, so this entry shares the name but not the object.
    library->addNode("Add");
    EXPECT_EQ(library->getNumberOfSubLibraries(), 2);
    EXPECT_EQ(library->getNumberOfNodes(), 3);
    // One local handle plus two entries for the same library make 3, and the definition's count
    // adds up alike.
    EXPECT_EQ(sub->getRefCount(), 3);
    EXPECT_EQ(definition->getRefCount(), 3);
    EXPECT_EQ(library->getNodeAt(1), definition);
    EXPECT_NE(library->getNodeAt(2), definition);
}

TEST(NodeLibrary, IgnoresEmptyHandles)
{
    Library library = tree("Lib");
    library->addNode(AddRefWrapper<NodeDefinition>());
    library->addSubLibrary(Library());
    EXPECT_EQ(library->getNumberOfNodes(), 0);
    EXPECT_EQ(library->getNumberOfSubLibraries(), 0);
    library->sort();
    EXPECT_TRUE(library->findLibrary("Missing").isNull());
}

TEST(NodeLibrary, RefusesAdditionsThatWouldMakeACycle)
{
    Library leaf = tree("Leaf");
    Library middle = tree("Middle", {leaf});
    Library root = tree("Root", {middle});

    // With Root holding Middle and Middle holding Leaf, these calls try to put a library into
    // itself, its grandparent into it, and its parent into it. Libraries in such a ring would hold
    // references to each other and never reach a count of zero, and a recursive search could go
    // round without end.
    root->addSubLibrary(root);
    leaf->addSubLibrary(root);
    leaf->addSubLibrary(middle);
    middle->addSubLibrary(root);
    EXPECT_EQ(root->getNumberOfSubLibraries(), 1);
    EXPECT_EQ(middle->getNumberOfSubLibraries(), 1);
    EXPECT_EQ(leaf->getNumberOfSubLibraries(), 0);

    // A library shared by two branches is no cycle.
    root->addSubLibrary(leaf);
    EXPECT_EQ(subLibraryNames(*root), (std::vector<std::string>{"Middle", "Leaf"}));
    EXPECT_TRUE(root->findLibrary("Missing").isNull());
}

TEST(NodeLibrary, ReleasesSubLibrariesThenDefinitionsFirstToLast)
{
    std::vector<std::string> log;
    {
        // The block ends the library's life before the log is read. No handle to the new objects
        // is kept here, so each one dies when the library lets go of it.
        Library library = tree("Lib");
        library->addNode(new Logged<NodeDefinition>("node1", &log));
        library->addNode(new Logged<NodeDefinition>("node2", &log));
        library->addSubLibrary(new Logged<NodeLibrary>("sub1", &log));
        library->addSubLibrary(new Logged<NodeLibrary>("sub2", &log));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"sub1", "sub2", "node1", "node2"}));
}
