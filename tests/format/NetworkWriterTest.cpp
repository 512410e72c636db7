// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FormatTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <iterator>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Quorl;
using QuorlTest::FormatDocument;
using testing::HasSubstr;

namespace {

// The names in `folder` that start with `prefix`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder, const std::string& prefix = "")
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // compare clamps the range to the name's length, so a name shorter than the prefix does
        // not match, and an empty prefix matches each entry.
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    // A directory iterator gives entries in no specified order; sorting lets callers compare the
    // result with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Two nodes of every kind of port and value, in both layouts.
TEST(NetworkWriter, WritesTheFixedLayouts)
{
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    // Ids are part of the saved text, so all three nodes get fixed ones to match the literal
    // below.
    doc.root->setId("00000000-0000-4000-8000-000000000000");
    const AddRefWrapper<Compound> top = Compound::createNew(doc.root, nullptr);
    const AddRefWrapper<Node> color = doc.addNode(top, "k", {}, {"value"});
    color->setId("00000000-0000-4000-8000-000000000001");
    color->setNodeTypeName("Utility/color");
    color->outputs()[0]->setPortDefaultValue("1 0.5 0");
    // A lone 0xff byte is not valid UTF-8 and cannot stand in a JSON string, so the expected name
    // is the object {"hex": "ff"}.
    const AddRefWrapper<Node> sink = doc.addNode(top, "\xff", {"in"});
    sink->setId("00000000-0000-4000-8000-000000000002");
    sink->inputs()[0]->hidePort(true);
    sink->inputs().addPort("any", AddRefWrapper<PortDataType>());
    // Ports are numbered in file order: k's output is 0, the sink's inputs are 1 and 2. Both
    // connections leave port 0, so they share one row that starts with the source: [0, 1, 2].
    color->outputs()[0]->addConnection(sink->inputs()[0]);
    color->outputs()[0]->addConnection(sink->inputs()[1]);

    EXPECT_EQ(QuorlTest::saved(doc.root), R"({
  "format": "quorl-network",
  "version": 2,
  "root": {"id": "00000000-0000-4000-8000-000000000000",
    "name": "Root",
    "compound": {
      "nodes": [
        {"id": "00000000-0000-4000-8000-000000000001",
          "name": "k",
          "type": "Utility/color",
          "out": [["value", "float", {"default": "1 0.5 0"}]]
        },
        {"id": "00000000-0000-4000-8000-000000000002",
          "name": {"hex": "ff"},
          "in": [["in", "float", {"hidden": true}], ["any", null]]
        }
      ]
    }
  },
  "connections": [
    [0, 1, 2]
  ]
}
)");
    std::ostringstream compact;
    // A status negates to true on failure, so ASSERT_FALSE(!...) demands success here and
    // ASSERT_TRUE(!status) demands a refusal further down.
    ASSERT_FALSE(!NetworkWriter::write(doc.root, compact, NetworkWriter::kCompact));
    // The compact text drops the indentation and the spaces after commas and colons, except inside
    // the hex object, which reads the same in both layouts. The final newline stays too.
    EXPECT_EQ(compact.str(),
              R"({"format":"quorl-network","version":2,"root":{"id":"00000000-0000-4000-8000-000000000000",)"
              R"("name":"Root","compound":{"nodes":[{"id":"00000000-0000-4000-8000-000000000001","name":"k",)"
              R"("type":"Utility/color","out":[["value","float",{"default":"1 0.5 0"}]]},)"
              R"({"id":"00000000-0000-4000-8000-000000000002","name":{"hex": "ff"},)"
              R"("in":[["in","float",{"hidden":true}],["any",null]]}]}},"connections":[[0,1,2]]})"
              "\n");
}

// Metadata after a node's type, first in a compound, last among a port's extras.
TEST(NetworkWriter, WritesMetadataWhereThereIsAny)
{
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    doc.root->setId("00000000-0000-4000-8000-000000000000");
    const AddRefWrapper<Compound> top = Compound::createNew(doc.root, nullptr);
    top->metadata().set(Metadata::kUiComment, MetadataValue::text("top \"level\""));
    const AddRefWrapper<Node> blur = doc.addNode(top, "Blur", {"in"}, {"out"});
    blur->setId("00000000-0000-4000-8000-000000000001");
    blur->setNodeTypeName("Image/blur");
    // The keys are set in a different order from the one expected: the file lists them sorted, so
    // host:count comes first and ui:position last.
    blur->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({120.0, -40.5}));
    blur->metadata().set("host:count", MetadataValue::integer(-3));
    // A floating value keeps its decimal point even when it is whole, so 2.0 stays distinct from
    // an integer such as the -3 above.
    blur->metadata().set("host:scale", MetadataValue::number(2.0));
    blur->metadata().set(Metadata::kUiCollapsed, MetadataValue::boolean(false));
    blur->inputs()[0]->metadata().set(Metadata::kUiColor, MetadataValue::numbers({1.0, 0.0, 0.25}));
    blur->outputs()[0]->metadata().set("k", MetadataValue::numbers({}));
    blur->outputs()[0]->metadata().remove("k"); // made, then emptied: nothing to write

    EXPECT_EQ(QuorlTest::saved(doc.root), R"({
  "format": "quorl-network",
  "version": 2,
  "root": {"id": "00000000-0000-4000-8000-000000000000",
    "name": "Root",
    "compound": {
      "metadata": {"ui:comment": "top \"level\""},
      "nodes": [
        {"id": "00000000-0000-4000-8000-000000000001",
          "name": "Blur",
          "type": "Image/blur",
          "metadata": {"host:count": -3, "host:scale": 2.0, "ui:collapsed": false, "ui:position": [120.0, -40.5]},
          "in": [["in", "float", {"metadata": {"ui:color": [1.0, 0.0, 0.25]}}]],
          "out": [["out", "float"]]
        }
      ]
    }
  }
}
)");
    std::ostringstream compact;
    ASSERT_FALSE(!NetworkWriter::write(doc.root, compact, NetworkWriter::kCompact));
    // Matching one unbroken piece from the type to the input list pins the order of the keys as
    // well as their values.
    EXPECT_THAT(compact.str(), HasSubstr(R"("type":"Image/blur","metadata":{"host:count":-3,"host:scale":2.0,)"
                                         R"("ui:collapsed":false,"ui:position":[120.0,-40.5]},)"
                                         R"("in":[["in","float",{"metadata":{"ui:color":[1.0,0.0,0.25]}}]])"));
}

// Saves a node from the middle of a document. Source lies outside it and gets no port number, so
// both of its connections must vanish while the one inside the group stays.
TEST(NetworkWriter, LeavesOutConnectionsToPortsOutsideTheSavedNetwork)
{
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(doc.root, nullptr);
    const AddRefWrapper<Node> source = doc.addNode(top, "Source", {}, {"out"});
    const AddRefWrapper<Node> group = doc.addNode(top, "Group");
    const AddRefWrapper<Compound> inside = Compound::createNew(group, nullptr);
    // One call makes two ports, the group's input and the compound's inner input. The first is
    // wired from outside the group and the second from within.
    inside->createCompoundPort(kPortInput, "in", doc.type("float"));
    const AddRefWrapper<Node> inner = doc.addNode(inside, "Inner", {"in", "direct"});
    source->outputs()[0]->addConnection(group->inputs()[0]);
    // This connection passes the group's own ports by and ends at port 3, inside the saved part,
    // so the writer meets it from its receiving end and must still drop it.
    source->outputs()[0]->addConnection(inner->inputs()[1]);
    inside->innerInputs()[0]->addConnection(inner->inputs()[0]);

    const std::string text = QuorlTest::saved(group);
    // Ports 0 and 1 are the group's input and its inner input, 2 and 3 Inner's inputs.
    EXPECT_THAT(text, HasSubstr("\"connections\": [\n    [1, 2]\n  ]"));
}

// Networks the format cannot hold; each names what the writer refuses.
struct Unwritable {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Gets the document and the root's still empty compound, and puts the defect into them.
    std::function<void(FormatDocument&, const AddRefWrapper<Compound>&)> build;
    // Needs to be only a part of the error text, so an entry may leave out the start of a long
    // path.
    const char* message;
};

// Holds no state: each case builds its own document inside the test body.
class UnwritableNetworks : public testing::TestWithParam<Unwritable> {};

// The stream must still be empty after the refusal, so the writer has to check the whole network
// before it puts out the first byte.
TEST_P(UnwritableNetworks, AreRefusedBeforeAnythingIsWritten)
{
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    GetParam().build(doc, Compound::createNew(doc.root, nullptr));
    std::ostringstream out;
    const StatusStr status = NetworkWriter::write(doc.root, out);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr(GetParam().message));
    EXPECT_EQ(out.str(), "");
    // A root listed in its own compound owns itself; take it out so that it goes.
    doc.root->getAsCompound()->nodes().remove(doc.root);
}

// Paths in the messages follow the keys of the file, with indexes from zero:
// /root/compound/nodes/1 is the second entry of the root's node list. addNode already lists the
// node it makes, so adding that node again in the first case creates entry 1 beside entry 0.
const Unwritable kUnwritable[] = {
    {"NodeListedTwice",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) { top->nodes().add(doc.addNode(top, "Twice")); },
     "cannot save the network: /root/compound/nodes/1: the node \"Twice\" is listed a second time (first at "
     "/root/compound/nodes/0)"},
    {"RootInsideItself",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         // Adding refuses a compound's own ancestor; assigning a list asks nobody.
         const AddRefWrapper<Node> scratchOwner = Node::createNew(nullptr, "Scratch");
         // The scratch compound belongs to a node outside the document, so Root is not its
         // ancestor and may be added to it. Assigning its list to top then places Root inside its
         // own compound.
         const AddRefWrapper<Compound> scratch = Compound::createNew(scratchOwner, nullptr);
         scratch->nodes().add(doc.root);
         top->nodes() = scratch->nodes();
     },
     "/root/compound/nodes/0: the node \"Root\" is listed a second time (first at /root)"},
    {"PortListedTwice",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         const AddRefWrapper<Node> node = doc.addNode(top, "N", {"in"});
         // The same port object now stands at indexes 0 and 1; the error names the second place
         // first and then the earlier one.
         node->inputs().add(node->inputs()[0]);
     },
     "/root/compound/nodes/0/in/1: the port \"in\" is listed a second time (first at "
     "/root/compound/nodes/0/in/0)"},
    {"LongNameListedTwice",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         // The expected text has a quote before the run of x and dots right after it, so the match
         // fixes the exact length of the piece shown.
         const std::string name(100000, 'x');
         const AddRefWrapper<Node> node = doc.addNode(top, "N", {name.c_str()});
         node->inputs().add(node->inputs()[0]);
     },
     // A message shows a piece of a long name.
     "/root/compound/nodes/0/in/1: the port \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is listed a second "
     "time"},
    {"PortOfTheOtherDirection",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         // The list takes a port of either direction, which leaves the mismatch for the writer to
         // find.
         doc.addNode(top, "N")->inputs().add(Port::createNew("out", kPortOutput));
     },
     "/root/compound/nodes/0/in/0: the port \"out\" is an output port in a list of receiving ports"},
    {"TwoOutputs",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         // The message expects A as node 0 and B as node 1. C++17 ensures this by evaluating the
         // object of a call before its arguments, so A is added first.
         doc.addNode(top, "A", {}, {"out"})
             ->outputs()[0]
             ->addConnection(doc.addNode(top, "B", {}, {"out"})->outputs()[0]);
     },
     "the connection of /root/compound/nodes/0/out/0 with /root/compound/nodes/1/out/0 joins two delivering "
     "ports"},
    {"OneSidedEntry",
     [](FormatDocument& doc, const AddRefWrapper<Compound>& top) {
         // B is added first and becomes node 0. The entry goes straight into the list of A's
         // output, so B's input knows nothing of it and the two lists disagree; addConnection
         // would not leave such a state.
         const AddRefWrapper<Port> in = doc.addNode(top, "B", {"in"})->inputs()[0];
         doc.addNode(top, "A", {}, {"out"})->outputs()[0]->connectedTo().add(in);
     },
     "the connection of /root/compound/nodes/1/out/0 with /root/compound/nodes/0/in/0 appears more often in "
     "the first port's connection list than in the second's"},
    {"TooDeep",
     [](FormatDocument& doc, AddRefWrapper<Compound> parent) {
         // The loop includes its upper bound and so makes 1000001 nested nodes. The node of level
         // 0 lies one level below the root, so the last lies 1000001 below, one past the limit.
         // The parent is taken by value so that the loop can move it down.
         for (int level = 0; level <= 1000000; ++level)
             parent = Compound::createNew(doc.addNode(parent, "level"), nullptr);
     },
     "/compound/nodes/0: nodes nest more than 1000000 levels below the root node"},
};

INSTANTIATE_TEST_SUITE_P(Table, UnwritableNetworks, testing::ValuesIn(kUnwritable),
                         [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// First a refused save over an existing file, then a good save to the same path once the fault is
// removed.
TEST(NetworkWriter, KeepsThePreviousFileWhenASaveFails)
{
    // Named after the process: test runs of other builds may share the folder.
    const std::string name = "quorl-writer-test-" + std::to_string(getpid()) + ".json";
    const std::string path = testing::TempDir() + name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save starts.
    std::ofstream(path) << "previous";
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    // An output port among the inputs makes the network one the writer refuses.
    doc.root->inputs().add(Port::createNew("wrong", kPortOutput));

    const StatusStr status = NetworkWriter::writeFile(doc.root, path.c_str());
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr(path + ": cannot save the network: /root/in/0"));
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "previous");
    // The added dot excludes the target itself and catches names that extend it, so a temporary
    // file left beside it would show up here.
    EXPECT_EQ(namesIn(testing::TempDir(), name + "."), std::vector<std::string>{});

    doc.root->inputs().remove(doc.root->inputs()[0]);
    ASSERT_FALSE(!NetworkWriter::writeFile(doc.root, path.c_str()));
    std::ifstream written(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), QuorlTest::saved(doc.root));
    std::remove(path.c_str());
    // A null path must come back as a failed status.
    EXPECT_TRUE(!NetworkWriter::writeFile(doc.root, nullptr));
}

// A save through a link keeps the link and saves what it names, keeping its permissions.
TEST(NetworkWriter, SavesTheFileASymbolicLinkNames)
{
    namespace fs = std::filesystem;
    const std::string suffix = "-" + std::to_string(getpid()) + ".json";
    const fs::path real = testing::TempDir() + "quorl-writer-real" + suffix;
    const fs::path link = testing::TempDir() + "quorl-writer-link" + suffix;
    std::ofstream(real) << "previous";
    // Group may read and others may not, which differs from the usual mode of a new file; the
    // check below can thus tell kept permissions from fresh ones.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // create_symlink throws when the name is taken, so a link left by an earlier run has to go
    // first.
    fs::remove(link);
    fs::create_symlink(real, link);
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");

    ASSERT_FALSE(!NetworkWriter::writeFile(doc.root, link.c_str()));
    EXPECT_TRUE(fs::is_symlink(link));
    // Read through the real name: had the save replaced the link with a file, this one would still
    // say "previous".
    std::ifstream written(real);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), QuorlTest::saved(doc.root));
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(testing::TempDir(), "quorl-writer-real" + suffix + "."), std::vector<std::string>{});
    EXPECT_EQ(namesIn(testing::TempDir(), "quorl-writer-link" + suffix + "."), std::vector<std::string>{});
    fs::remove(link);
    fs::remove(real);
}

// A host's stream that reports its failures by exception still gets a result.
TEST(NetworkWriter, ReportsAStreamThatThrows)
{
    // A plain streambuf has no buffer and its default overflow reports end of file, so the first
    // character already fails.
    struct FullDevice : std::streambuf {}; // takes no byte
    FullDevice device;
    std::ostream out(&device);
    // With this mask the stream throws as soon as a failed write sets badbit, and the writer has
    // to turn that exception into a status.
    out.exceptions(std::ios::badbit);
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    StatusStr status;
    EXPECT_NO_THROW(status = NetworkWriter::write(doc.root, out));
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr("the network could not be written to the stream"));
}

// A host's getter override may answer null for a name; the file treats it as
// the empty text, as the dump prints it, and so leaves the type name out.
TEST(NetworkWriter, WritesANullNameAsTheEmptyText)
{
    struct Untyped : Node {
        using Node::Node;
        const char* getNodeTypeName() const override { return nullptr; }
    };
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    Compound::createNew(root, nullptr);
    // The wrapper takes hold of the new node at once, and the list then keeps it alive.
    root->getAsCompound()->nodes().add(AddRefWrapper<Node>(new Untyped(nullptr)));
    std::ostringstream out;
    const StatusStr status = NetworkWriter::write(root, out);
    ASSERT_FALSE(!status) << status.getErrorString();
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("\"type\"")));
    // Reading the text back shows that a file without the type is still a valid network.
    NetworkFactory factory(nullptr);
    std::istringstream in(out.str());
    EXPECT_FALSE(!NetworkReader::read(in, factory, nullptr));
}

} // namespace

// Whatever stands beside the target under any name, even the name an earlier
// version used for its temporary file, a save changes only the target.
TEST(NetworkWriter, ASaveTouchesNoFileButItsTarget)
{
    namespace fs = std::filesystem;
    // A folder of this process's own: other test runs may share the temporary directory.
    const fs::path folder = testing::TempDir() + "quorl-writer-beside-" + std::to_string(getpid());
    // Clears what an interrupted run with the same process id may have left, since the folder's
    // full contents are compared below.
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path target = folder / "net.quorl";
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "victim";
    // A save that opened this name for writing would follow the link and overwrite the victim.
    fs::create_symlink(victim, target.string() + ".saving");
    // The name ends in the literal X's of a mkstemp template, so a save that used the template
    // unfilled would hit this file.
    std::ofstream(target.string() + ".saving-XXXXXX") << "namesake";
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    const auto contents = [](const fs::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    // Taken before the first save, so it holds the three neighbours but not the target.
    const std::vector<std::string> before = namesIn(folder);

    // The refused save runs first, while no target exists; the good save then creates it.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "a refused save" : "a save");
        const AddRefWrapper<Port> wrong = Port::createNew("wrong", kPortOutput);
        if (fails)
            doc.root->inputs().add(wrong);
        EXPECT_EQ(!NetworkWriter::writeFile(doc.root, target.c_str()), fails);
        // Without this the port would stay in the list and the second pass would be refused as
        // well.
        if (fails)
            doc.root->inputs().remove(wrong);
        EXPECT_EQ(contents(victim), "victim");
        EXPECT_EQ(contents(target.string() + ".saving-XXXXXX"), "namesake");
        EXPECT_TRUE(fs::is_symlink(target.string() + ".saving"));
    }
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(contents(target), QuorlTest::saved(doc.root));
    // The target is the one name that may be new. It sorts ahead of its longer neighbours, so the
    // list is sorted again to match the order namesIn gives.
    std::vector<std::string> after = before;
    after.push_back("net.quorl");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(namesIn(folder), after);
    fs::remove_all(folder);
}

// A new file gets the permissions the process gives new files, not those of a private temporary file.
TEST(NetworkWriter, ANewFileGetsTheUsualPermissions)
{
    namespace fs = std::filesystem;
    const fs::path target = testing::TempDir() + "quorl-writer-new-" + std::to_string(getpid()) + ".json";
    // An existing file would keep its own permissions, so the target must not exist for this
    // check.
    fs::remove(target);
    FormatDocument doc;
    doc.root = Node::createNew(&doc, "Root");
    // The umask belongs to the whole process, so it is fixed for the save and put back afterwards.
    // A new file's usual 0666 without the bits of 022 gives the 0644 expected below.
    const mode_t mask = umask(022);
    ASSERT_FALSE(!NetworkWriter::writeFile(doc.root, target.c_str()));
    umask(mask);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::remove(target);
}
