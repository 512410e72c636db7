// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FormatTestSupport.h"
#include "model/RecordingOwners.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <ios>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

using namespace Quorl;
using QuorlTest::FormatDocument;
using QuorlTest::Hook;
using testing::HasSubstr;

namespace {

// Root holds A (output out) and the compound node G (input in), whose inner
// input feeds B; A feeds G. A file of format version 1, and the same network
// in the current version.
const char* const kVersionOneFile = R"({
  "format": "quorl-network",
  "version": 1,
  "root": {
    "name": "Root",
    "type": "",
    "inputs": [],
    "outputs": [],
    "compound": {
      "innerInputs": [],
      "innerOutputs": [],
      "nodes": [
        {
          "name": "A",
          "type": "",
          "inputs": [],
          "outputs": [
            {"name": "out", "dataType": "float", "default": "", "hidden": false}
          ]
        },
        {
          "name": "G",
          "type": "",
          "inputs": [
            {"name": "in", "dataType": "float", "default": "", "hidden": false}
          ],
          "outputs": [],
          "compound": {
            "innerInputs": [
              {"name": "in", "dataType": "float", "default": "", "hidden": false}
            ],
            "innerOutputs": [],
            "nodes": [
              {
                "name": "B",
                "type": "",
                "inputs": [
                  {"name": "in", "dataType": "float", "default": "", "hidden": false}
                ],
                "outputs": []
              }
            ]
          }
        }
      ]
    }
  },
  "connections": [
    {"from": {"node": [0], "output": 0}, "to": {"node": [1], "input": 0}},
    {"from": {"node": [1], "innerInput": 0}, "to": {"node": [1, 0], "input": 0}}
  ]
}
)";

// Ports are numbered from 0 in the order they stand in this text: A's out is 0, G's in is 1, G's
// inner in is 2 and B's in is 3. A connection is a run of such numbers, the delivering port first,
// so [0, 1] joins A to G and [2, 3] joins G's inner input to B. The layout matters to the byte:
// saving must give back this text, and the messages expected further down count its lines and
// columns.
const char* const kVersionTwoFile = R"({
  "format": "quorl-network",
  "version": 2,
  "root": {"id": "00000000-0000-4000-8000-000000000000",
    "name": "Root",
    "compound": {
      "nodes": [
        {"id": "00000000-0000-4000-8000-000000000001",
          "name": "A",
          "out": [["out", "float"]]
        },
        {"id": "00000000-0000-4000-8000-000000000002",
          "name": "G",
          "in": [["in", "float"]],
          "compound": {
            "in": [["in", "float"]],
            "nodes": [
              {"id": "00000000-0000-4000-8000-000000000003",
                "name": "B",
                "in": [["in", "float"]]
              }
            ]
          }
        }
      ]
    }
  },
  "connections": [
    [0, 1],
    [2, 3]
  ]
}
)";

// Reads from a string stream, which can go back to its start; the reader needs that to give the
// line and column of an element it finds wrong after having read past it. The target may be null,
// and tests that look only at the status pass nullptr.
StatusStr readText(const std::string& text, NetworkFactory& factory, AddRefWrapper<Node>* root)
{
    std::istringstream in(text);
    return NetworkReader::read(in, factory, root);
}

// Both texts must give the same network. The links, a full path name and a data type are checked
// one by one, so that a failure points at what differs, before the whole is compared through a
// dump.
TEST(NetworkReader, LoadsEveryVersionThroughTheFactory)
{
    // The loop variable holds one of the two constants itself, so the comparisons with == below
    // compare pointers and need no look at the text.
    for (const char* file : {kVersionOneFile, kVersionTwoFile}) {
        SCOPED_TRACE(file == kVersionOneFile ? "version 1" : "version 2");
        FormatDocument doc;
        NetworkFactory factory(&doc);
        const AddRefWrapper<Node> root = QuorlTest::loaded(file, factory);
        ASSERT_TRUE(root);
        // Nodes keep the order of the file: A is at position 0 and G at position 1.
        const AddRefWrapper<Node> g = root->getAsCompound()->nodes()[1];
        EXPECT_EQ(root->getAsCompound()->nodes()[0]->outputs()[0]->connectedTo()[0], g->inputs()[0]);
        // Crosses the border of the compound: G's inner input must lead to the input of B, which
        // lies inside G. The full name proves that B hangs under Root and G, and not merely that
        // some port was connected.
        EXPECT_EQ(g->getAsCompound()->innerInputs()[0]->connectedTo()[0]->getFullPathName().getName(),
                  std::string("Root.G.B.in"));
        // The port must hold the very type object that the document gives for the name, not a
        // second type that is also called float.
        EXPECT_EQ(g->inputs()[0]->getDataType(), doc.type("float"));
        // The version 1 text is the yardstick in both rounds. In the first round this shows that
        // loading the same text twice gives equal dumps, in the second that version 2 loses
        // nothing the dump shows.
        EXPECT_EQ(QuorlTest::dumpOf(root), QuorlTest::dumpOf(QuorlTest::loaded(kVersionOneFile, factory)));
        // Only the version 2 text is compared with what saving gives, so this is the round trip:
        // load, save, and get the same bytes back, ids and line breaks included.
        if (file == kVersionTwoFile) {
            EXPECT_EQ(QuorlTest::saved(root), kVersionTwoFile);
        }
    }
}

// One way to spoil a valid file, as a single replacement of text. Only the first match is
// replaced, so a row whose text occurs more than once has to include enough of its surroundings to
// hit the intended place. "UnknownKey", for example, takes the closing lines after "hidden" along.
struct BrokenFile {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    const char* file;    // the valid file it starts from
    const char* replace; // the text of the valid file to replace
    const char* with;
    const char* message; // a fragment of the expected message
};

// Carries no state of its own; each row gets a fresh document and factory in the test body.
class BrokenFiles : public testing::TestWithParam<BrokenFile> {};

// Spoils the valid text as the row says, loads it, and checks two things: the message holds the
// expected fragment, and the caller's wrapper still refers to the node it held before.
TEST_P(BrokenFiles, FailWithThePlaceAndTheReasonAndLeaveTheTargetAlone)
{
    std::string text = GetParam().file;
    const std::size_t at = text.find(GetParam().replace);
    // Catches a row that no longer matches its valid file. Without this check, replace would throw
    // std::out_of_range, and the failure would not show which text was not found.
    ASSERT_NE(at, std::string::npos) << GetParam().replace;
    text.replace(at, std::string(GetParam().replace).size(), GetParam().with);

    FormatDocument doc;
    NetworkFactory factory(&doc);
    const AddRefWrapper<Node> before = Node::createNew(&doc, "Before");
    // The target starts with a node in it rather than empty, so the test notices both a half-built
    // network stored there and a target that was cleared on failure.
    AddRefWrapper<Node> root = before;
    const StatusStr status = readText(text, factory, &root);
    // A status that converts to false means failure. This has to be an assertion that ends the
    // test, as the error text below has a meaning only after a failed load.
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr(GetParam().message));
    EXPECT_EQ(root, before);
}

const BrokenFile kBrokenFiles[] = {
    {"Empty", kVersionOneFile, kVersionOneFile, "", "line 1, column 1"},
    {"NotJson", kVersionOneFile, "\"version\": 1,", "\"version\": 1,,",
     "line 3, column 16: syntax error while parsing object key"},
    {"KeyInPointer", kVersionOneFile, "\"version\": 1,", "\"v/~\": [,",
     "line 3, column 11 (in /v~1~0/0): syntax error"},
    {"Truncated", kVersionOneFile, "  \"connections\": [", "  \"connections\": [ {",
     "syntax error while parsing object key"},
    {"TrailingText", kVersionOneFile, "  ]\n}\n", "  ]\n}\n}", "expected end of input"},
    {"NotUtf8", kVersionOneFile, "\"name\": \"A\"", "\"name\": \"\xff\"", "ill-formed UTF-8"},
    {"NotAnObject", kVersionOneFile, kVersionOneFile, "[]", "line 1, column 1: expected an object, found an array"},
    {"OtherFormat", kVersionOneFile, "quorl-network", "pictures", "line 2, column 13 (in /format): not a network file"},
    {"NewerVersion", kVersionOneFile, "\"version\": 1", "\"version\": 3",
     "line 3, column 14 (in /version): the file has format version 3, newer than this reader's 2"},
    {"ByteOrderMark", kVersionOneFile, "{\n  \"format\": \"quorl-network\",\n  \"version\": 1",
     "\xEF\xBB\xBF{\n  \"format\": \"quorl-network\",\n  \"version\": 0",
     "line 3, column 14 (in /version): there is no format version 0"},
    {"VersionZero", kVersionOneFile, "\"version\": 1", "\"version\": 0",
     "line 3, column 14 (in /version): there is no format version 0"},
    {"VersionAsText", kVersionOneFile, "\"version\": 1", "\"version\": \"1\"",
     "line 3, column 14 (in /version): expected a whole number, found a string"},
    {"VersionNotWhole", kVersionOneFile, "\"version\": 1", "\"version\": 1.5",
     "line 3, column 14 (in /version): expected a whole number, found the number 1.5"},
    {"NumberTooLarge", kVersionOneFile, "\"version\": 1", "\"version\": 1e400",
     "line 3, column 18 (in /version): number overflow parsing '1e400'"},
    {"MissingRoot", kVersionOneFile, "\"root\"", "\"rot\"", "line 1, column 1: the key \"root\" is missing"},
    {"UnknownKey", kVersionOneFile, "\"hidden\": false}\n          ]\n        },",
     "\"hidden\": false, \"colour\": 1}\n          ]\n        },",
     "line 18, column 13 (in /root/compound/nodes/0/outputs/0): unknown key \"colour\""},
    {"RepeatedKey", kVersionOneFile, "\"name\": \"A\",", "\"name\": \"A\", \"name\": \"Z\",",
     "line 14, column 29 (in /root/compound/nodes/0/name): the key \"name\" appears twice"},
    {"TooManyKeys", kVersionOneFile, "\"name\": \"A\",",
     "\"name\": \"A\", \"t\": 1, \"u\": 1, \"v\": 1, \"w\": 1, \"x\": 2,",
     "line 17, column 19 (in /root/compound/nodes/0/outputs): more keys than an object of a network file has (at most "
     "8)"},
    {"NameIsNumber", kVersionOneFile, "\"name\": \"A\"", "\"name\": 7",
     "line 14, column 19 (in /root/compound/nodes/0/name): expected a string, found the number 7"},
    {"HiddenIsText", kVersionOneFile, "\"hidden\": false", "\"hidden\": \"no\"",
     "line 18, column 75 (in /root/compound/nodes/0/outputs/0/hidden): expected true or false"},
    {"NulInName", kVersionOneFile, "\"name\": \"A\"", "\"name\": \"A\\u0000B\"",
     "line 14, column 19 (in /root/compound/nodes/0/name): the text holds a NUL character"},
    {"OddHexDigits", kVersionOneFile, "\"name\": \"A\"", "\"name\": {\"hex\": \"4\"}",
     "line 14, column 27 (in /root/compound/nodes/0/name/hex): expected an even number"},
    {"UnknownDataType", kVersionOneFile, "\"name\": \"out\", \"dataType\": \"float\"",
     "\"name\": \"out\", \"dataType\": \"double\"",
     "line 18, column 41 (in /root/compound/nodes/0/outputs/0/dataType): unknown data type \"double\""},
    {"NodeNowhere", kVersionOneFile, "\"to\": {\"node\": [1], \"input\": 0}", "\"to\": {\"node\": [5], \"input\": 0}",
     "line 49, column 58 (in /connections/0/to/node/0): no position 5 in the compound's nodes (size 2)"},
    {"PortNowhere", kVersionOneFile, "\"to\": {\"node\": [1], \"input\": 0}", "\"to\": {\"node\": [1], \"input\": 1}",
     "line 49, column 71 (in /connections/0/to/input): no position 1 in the node's inputs (size 1)"},
    {"NegativePosition", kVersionOneFile, "\"to\": {\"node\": [1], \"input\": 0}",
     "\"to\": {\"node\": [1], \"input\": -1}", "line 49, column 71 (in /connections/0/to/input): no position -1"},
    {"ThroughPlainNode", kVersionOneFile, "\"node\": [1, 0]", "\"node\": [0, 0]",
     "line 50, column 65 (in /connections/1/to/node/1): the node \"A\" is not a compound node"},
    {"InnerPortOfPlainNode", kVersionOneFile, "{\"node\": [1], \"innerInput\": 0}",
     "{\"node\": [0], \"innerInput\": 0}",
     "line 50, column 42 (in /connections/1/from/innerInput): the node \"A\" is not a compound node"},
    {"TwoOutputs", kVersionOneFile, "\"to\": {\"node\": [1], \"input\": 0}", "\"to\": {\"node\": [0], \"output\": 0}",
     "line 49, column 72 (in /connections/0/to/output): a connection between two outputs"},
    {"StartsAtInput", kVersionOneFile, "\"from\": {\"node\": [0], \"output\": 0}",
     "\"from\": {\"node\": [1], \"input\": 0}",
     "line 49, column 37 (in /connections/0/from/input): a connection starts at an output or an inner input"},
    {"TwoPortsNamed", kVersionOneFile, "\"node\": [1], \"input\": 0}", "\"node\": [1], \"input\": 0, \"output\": 0}",
     "line 49, column 48 (in /connections/0/to): the reference names more than one port list"},
    {"OverflowInAnArray", kVersionOneFile, "\"node\": [1, 0]", "\"node\": [1, 1e400]",
     "line 50, column 69 (in /connections/1/to/node/1): number overflow parsing '1e400'"},
    {"BrokenSecondElement", kVersionOneFile, "{\"from\": {\"node\": [1], \"innerInput\"",
     "x{\"from\": {\"node\": [1], \"innerInput\"", "line 50, column 5 (in /connections/1): syntax error"},
    {"BrokenSecondKey", kVersionOneFile, "\"type\": \"\",\n          \"inputs\": [],",
     "\"type\": \"\", x\n          \"inputs\": [],",
     "line 15, column 23 (in /root/compound/nodes/0): syntax error while parsing object key"},
    {"TwoInnerPorts", kVersionOneFile, "\"to\": {\"node\": [1, 0], \"input\": 0}",
     "\"to\": {\"node\": [], \"innerOutput\": 0}",
     "line 50, column 80 (in /connections/1/to/innerOutput): no position 0 in the node's innerOutputs (size 0)"},
    {"V2NotJson", kVersionTwoFile, "\"version\": 2,", "\"version\": 2,,",
     "line 3, column 16: syntax error: expected a string, found ','"},
    {"V2Truncated", kVersionTwoFile, "\n  ]\n}\n", "\n", "(in /connections): syntax error: expected ',' or ']'"},
    {"V2TrailingText", kVersionTwoFile, "  ]\n}\n", "  ]\n}\n}", "syntax error: expected the end of the text"},
    {"V2NotUtf8", kVersionTwoFile, "\"name\": \"A\"", "\"name\": \"\xff\"",
     "(in /root/compound/nodes/0/name): syntax error: the string is not well-formed UTF-8"},
    {"V2NewerVersion", kVersionTwoFile, "\"version\": 2", "\"version\": 3",
     "line 3, column 14 (in /version): the file has format version 3, newer than this reader's 2"},
    {"V2VersionLater", kVersionTwoFile, "\"format\": \"quorl-network\",\n  \"version\": 2,",
     "\"version\": 2,\n  \"format\": \"quorl-network\",",
     "line 2, column 14 (in /version): a file of format version 2 starts with its \"format\" and its \"version\", in "
     "this order"},
    {"V2UnknownKey", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"colour\": 1,",
     "line 8, column 9 (in /root/compound/nodes/0): unknown key \"colour\""},
    {"V2RepeatedKey", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"name\": \"Z\",",
     "line 8, column 9 (in /root/compound/nodes/0): the key \"name\" appears twice: the keys stand in the order "
     "\"id\", \"name\""},
    {"V2KeyTooLate", kVersionTwoFile, "\"out\": [[\"out\", \"float\"]]\n",
     "\"out\": [[\"out\", \"float\"]], \"type\": \"t\"\n",
     "line 8, column 9 (in /root/compound/nodes/0): the key \"type\" comes too late"},
    {"V2MissingName", kVersionTwoFile, "          \"name\": \"A\",\n", "",
     "line 8, column 9 (in /root/compound/nodes/0): the key \"name\" is missing"},
    {"V2MissingRoot", kVersionTwoFile, "\"root\"", "\"rot\"", "line 1, column 1: unknown key \"rot\""},
    {"V2MalformedId", kVersionTwoFile, "000000000001\"", "00000000000Z\"",
     "line 8, column 16 (in /root/compound/nodes/0/id): not a node id: \"00000000-0000-4000-8000-00000000000Z\""},
    {"V2NulInName", kVersionTwoFile, "\"name\": \"A\"", "\"name\": \"A\\u0000B\"",
     "line 9, column 19 (in /root/compound/nodes/0/name): the text holds a NUL character"},
    {"V2OddHexDigits", kVersionTwoFile, "\"name\": \"A\"", "\"name\": {\"hex\": \"4\"}",
     "line 9, column 27 (in /root/compound/nodes/0/name/hex): expected an even number"},
    {"V2UnknownDataType", kVersionTwoFile, "[[\"out\", \"float\"]]", "[[\"out\", \"double\"]]",
     "line 10, column 27 (in /root/compound/nodes/0/out/0/1): unknown data type \"double\""},
    {"V2PortAsObject", kVersionTwoFile, "[[\"out\", \"float\"]]", "[{\"name\": \"out\"}]",
     "(in /root/compound/nodes/0/out/0): syntax error: expected a port: [name, data type], found '{'"},
    {"V2HiddenIsText", kVersionTwoFile, "[[\"in\", \"float\"]]\n              }",
     "[[\"in\", \"float\", {\"hidden\": \"no\"}]]\n              }",
     "(in /root/compound/nodes/1/compound/nodes/0/in/0/2/hidden): syntax error: expected true or false"},
    {"V2ExtrasOutOfOrder", kVersionTwoFile, "[[\"out\", \"float\"]]",
     "[[\"out\", \"float\", {\"hidden\": true, \"default\": \"1\"}]]",
     "line 10, column 36 (in /root/compound/nodes/0/out/0/2): the key \"default\" comes too late"},
    {"V2PortWithoutName", kVersionTwoFile, "[[\"out\", \"float\"]]", "[[]]",
     "line 10, column 20 (in /root/compound/nodes/0/out/0/0): expected a text"},
    {"V2PortNowhere", kVersionTwoFile, "[2, 3]", "[2, 9]",
     "line 30, column 9 (in /connections/1/1): no port 9 in the file (it has 4 ports, numbered from 0)"},
    {"V2PortNotWhole", kVersionTwoFile, "[2, 3]", "[2, 3.5]",
     "line 30, column 9 (in /connections/1/1): expected a port number, a whole number from 0"},
    {"V2StartsAtInput", kVersionTwoFile, "[0, 1]", "[1, 0]",
     "line 29, column 6 (in /connections/0/0): a connection starts at a delivering port (an output or an inner input), "
     "not at Root.G.in"},
    {"V2EndsAtDelivering", kVersionTwoFile, "[0, 1]", "[0, 2]",
     "line 29, column 9 (in /connections/0/1): a connection ends at a receiving port (an input or an inner output), "
     "not at Root.G.in"},
    {"V2EmptyRun", kVersionTwoFile, "[0, 1]", "[0]",
     "line 29, column 5 (in /connections/0): the run names no port to connect to"},
    {"V2MetadataEmptyKey", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"\": 1},",
     "line 9, column 41 (in /root/compound/nodes/0/metadata/): a metadata key is empty"},
    {"V2MetadataNulInKey", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"a\\u0000\": 1},",
     "line 9, column 48 (in /root/compound/nodes/0/metadata/a): a metadata key holds NUL"},
    {"V2MetadataKeyInPointer", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"ui/x~\": null},",
     "line 9, column 46 (in /root/compound/nodes/0/metadata/ui~1x~0): a metadata value is a string, a number, true, "
     "false or an array of numbers"},
    {"V2MetadataKeyTwice", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": 1, \"k\": 2},",
     "line 9, column 42 (in /root/compound/nodes/0/metadata/k): the metadata key \"k\" appears twice"},
    {"V2MetadataNotUtf8", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": \"\xff\"},",
     "(in /root/compound/nodes/0/metadata/k): syntax error: the string is not well-formed UTF-8"},
    {"V2MetadataNulInText", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": \"\\u0000\"},",
     "line 9, column 42 (in /root/compound/nodes/0/metadata/k): a metadata text holds NUL"},
    {"V2MetadataObjectValue", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": {}},",
     "line 9, column 42 (in /root/compound/nodes/0/metadata/k): a metadata value is a string, a number, true, false or "
     "an array of numbers"},
    {"V2MetadataTextInList", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": [1, \"2\"]},",
     "line 9, column 46 (in /root/compound/nodes/0/metadata/k/1): an array of metadata numbers holds only numbers"},
    {"V2MetadataIntegerTooLarge", kVersionTwoFile, "\"name\": \"A\",",
     "\"name\": \"A\", \"metadata\": {\"k\": 9223372036854775808},",
     "line 9, column 42 (in /root/compound/nodes/0/metadata/k): a metadata integer beyond 64 bits"},
    {"V2MetadataIntegerOf21Digits", kVersionTwoFile, "\"name\": \"A\",",
     "\"name\": \"A\", \"metadata\": {\"k\": -123456789012345678901},",
     "line 9, column 42 (in /root/compound/nodes/0/metadata/k): a metadata integer beyond 64 bits"},
    {"V2MetadataInfinite", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {\"k\": [0, -1e400]},",
     "(in /root/compound/nodes/0/metadata/k/1): number overflow parsing '-1e400'"},
    {"V2MetadataBeforeType", kVersionTwoFile, "\"name\": \"A\",", "\"name\": \"A\", \"metadata\": {}, \"type\": \"t\",",
     "line 8, column 9 (in /root/compound/nodes/0): the key \"type\" comes too late"},
    {"V2PortMetadata", kVersionTwoFile, "[[\"out\", \"float\"]]",
     "[[\"out\", \"float\", {\"metadata\": {\"\": true}}]]",
     "line 10, column 54 (in /root/compound/nodes/0/out/0/2/metadata/): a metadata key is empty"},
    {"V2CompoundMetadataLate", kVersionTwoFile, "\"in\": [[\"in\", \"float\"]],\n            \"nodes\"",
     "\"in\": [[\"in\", \"float\"]], \"metadata\": {},\n            \"nodes\"",
     "line 15, column 23 (in /root/compound/nodes/1/compound): the key \"metadata\" comes too late"},
};

// The lambda names each test after its row instead of its index, so inserting a row does not
// rename the tests behind it.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// A parser that calls itself for each bracket would run out of stack here and end the whole test
// program, so the depth has to be limited while reading.
TEST(NetworkReader, RefusesNestingDeeperThanAFileCanNeedWithoutExhaustingTheStack)
{
    FormatDocument doc;
    NetworkFactory factory(&doc);
    // The brackets are balanced, so the text is well-formed JSON, and its depth is what the reader
    // has to object to. The expected message makes sure of that: it speaks of nesting, not of
    // syntax or of an array where an object should be.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const StatusStr status = readText(deep, factory, nullptr);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr("nests deeper than"));
}

// A message quotes a short piece of any long text of the file: a token the
// parser stopped in, a key, a name.
TEST(NetworkReader, QuotesOnlyAPieceOfALongText)
{
    FormatDocument doc;
    NetworkFactory factory(&doc);
    const std::string longText = std::string(1000000, 'x');
    // A 1 followed by a million zeros is far beyond the range of a double, so it overflows, and
    // its text is long as well.
    const std::string longNumber = "1" + std::string(1000000, '0');
    // Gives a copy of a valid file with the first match of a text replaced. A text that is not in
    // the file makes replace throw std::out_of_range, so a stale case cannot pass unnoticed.
    const auto replaced = [](const std::string& what, const std::string& with, const char* file = kVersionOneFile) {
        std::string text = file;
        return text.replace(text.find(what), what.size(), with);
    };
    // The texts are built at run time, so this table holds strings and lives inside the test. In
    // the first case the opening {"root": " takes 10 columns and the x's run to column 1000010;
    // the backslash is 1000011, and the q, where the bad escape shows, is 1000012. That column
    // must be right although the message quotes only a piece of the token.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"root\": \"" + longText + "\\q\"}", "line 1, column 1000012 (in /root): syntax error"},
        {"{\"version\": " + longNumber + "}", "(in /version): number overflow parsing '10000"},
        {replaced("\"hidden\": false}", "\"hidden\": false, \"" + longText + "\": 1}"), "unknown key \"xxxx"},
        {replaced("\"name\": \"A\",", "\"" + longText + "\": 1, \"" + longText + "\": 2,"), "\"xxxx"},
        {replaced("\"dataType\": \"float\"", "\"dataType\": \"" + longText + "\""), "unknown data type \"xxxx"},
        {replaced("quorl-network", longText), "not a network file: the format is \"xxxx"},
        {replaced("\"name\": \"A\",", "\"" + longText + "\": 1,", kVersionTwoFile), "unknown key \"xxxx"},
        {replaced("[[\"out\", \"float\"]]", "[[\"out\", \"" + longText + "\"]]", kVersionTwoFile),
         "unknown data type \"xxxx"},
        {replaced("[2, 3]", "[2, " + longNumber + "]", kVersionTwoFile), "number overflow parsing '10000"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.message);
        const StatusStr status = readText(broken.text, factory, nullptr);
        ASSERT_TRUE(!status);
        EXPECT_THAT(status.getErrorString(), HasSubstr(broken.message));
        // Three dots directly before a closing quote of either kind show that the quotation was
        // cut and that the cut is visible to the user.
        EXPECT_THAT(status.getErrorString(), testing::ContainsRegex("\\.\\.\\.['\"]"));
        // The quoted texts have about a million characters, so this bound fails at once if one of
        // them gets into the message whole.
        EXPECT_LT(std::strlen(status.getErrorString()), 300u);
    }
}

// An element found wrong after it was read is found again in the text for its
// line and column, however far into the text it stands; a source that cannot
// be read again (a pipe) gives the JSON pointer alone.
TEST(NetworkReader, GivesThePlaceOfAnElementFarIntoTheText)
{
    // A source that can be read once only, as a pipe.
    class OneWayBuffer : public std::streambuf {
    public:
        // Takes its own copy of the text, because setg needs characters that are not const. The
        // seek functions stay as std::streambuf has them: they report failure, which is what makes
        // this a source that cannot go back.
        explicit OneWayBuffer(std::string text) : m_text(std::move(text))
        {
            // The whole text is the read area from the start. When it is used up, the inherited
            // underflow reports the end, so no refill is needed.
            setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
        }

    private:
        // The read pointers of the base class point into this string, so it must not change or
        // move while the buffer is in use.
        std::string m_text;
    };
    // A source that tells where it stands but fails when asked to go back.
    class FailingAgainBuffer : public OneWayBuffer {
    public:
        using OneWayBuffer::OneWayBuffer;

    protected:
        // Answers 0 to any request, so that asking for the position succeeds and the source looks
        // as if it could be read again.
        pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(0); }
        // Throws when asked for an absolute position. The reader has to treat this like a source
        // that cannot go back: give the message without a place, and let no exception out.
        pos_type seekpos(pos_type, std::ios::openmode) override
        {
            throw std::ios_base::failure("the device went away");
        }
    };
    // Each replacement puts a line break before the wrong number, so that the number stands on a
    // line of its own, near its start. The expected place then differs from that of the key or
    // bracket before it.
    const struct {
        const char* file;
        const char* replace;
        const char* with;
        // Written as the pointer, then a colon and a space, then the reason. The test splits it
        // there, since a placed message has the pointer in brackets after the line and column, and
        // an unplaced one starts with the pointer.
        const char* problem; // the message after the place
    } cases[] = {
        {kVersionOneFile, "\"name\": \"B\"", "\"name\":\n  7",
         "/root/compound/nodes/1/compound/nodes/0/name: expected a string"},
        {kVersionTwoFile, "[2, 3]", "[2,\n 9]", "/connections/1/1: no port 9 in the file"},
    };
    FormatDocument doc;
    NetworkFactory factory(&doc);
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.problem);
        std::string text = broken.file;
        // Far more than the reader holds at a time stands before the root.
        text.insert(text.find("  \"root\""), std::string(20000, '\n') + std::string(100000, ' '));
        // Searched for only after the padding has gone in, as the padding moves everything from
        // the root onwards.
        const std::size_t at = text.find(broken.replace);
        text.replace(at, std::strlen(broken.replace), broken.with);
        // The wrong value is the first 7 or 9 from the replaced text on: neither replacement has
        // one of these digits before it. A new case must keep to this or the search finds the
        // wrong character.
        const std::size_t element = text.find_first_of("79", at);
        const std::size_t lineStart = text.rfind('\n', element) + 1;
        const std::string line = std::to_string(std::count(text.begin(), text.begin() + lineStart, '\n') + 1);
        const std::string column = std::to_string(element - lineStart + 1);
        // For the second case this gives /connections/1/1, and the rest, which keeps its leading
        // colon, is ": no port 9 in the file".
        const std::string pointer = std::string(broken.problem).substr(0, std::string(broken.problem).find(": "));
        const std::string problem = std::string(broken.problem).substr(pointer.size());

        // The string stream can go back, so here the full place is expected.
        const StatusStr placed = readText(text, factory, nullptr);
        ASSERT_TRUE(!placed);
        EXPECT_THAT(placed.getErrorString(),
                    HasSubstr("line " + line + ", column " + column + " (in " + pointer + ")" + problem));

        OneWayBuffer oneWay(text);
        FailingAgainBuffer failingAgain(text);
        // The list needs its type spelled out, since the two buffers have different classes and
        // share only the base.
        for (std::streambuf* source : std::initializer_list<std::streambuf*>{&oneWay, &failingAgain}) {
            std::istream in(source);
            StatusStr unplaced;
            // The status is declared outside because the macro wraps the statement in a block of
            // its own. A throw from the failing source must end up as a status, not reach the
            // caller.
            ASSERT_NO_THROW(unplaced = NetworkReader::read(in, factory, nullptr));
            ASSERT_TRUE(!unplaced);
            // StartsWith, not HasSubstr: nothing may stand before the pointer, so a made-up line
            // and column would fail the test.
            EXPECT_THAT(unplaced.getErrorString(), testing::StartsWith(broken.problem));
        }
    }
}

// No owner is asked about two inner ports: the message says what stands in the way.
TEST(NetworkReader, SaysThatTwoInnerPortsCannotBeConnected)
{
    // Starts from the valid file, gives G an inner output r, and turns the second connection into
    // one from G's inner input to r. Both ports exist, so looking them up succeeds and only the
    // connection itself can be refused.
    std::string text = kVersionOneFile;
    const std::string noInnerOutputs = "\"innerOutputs\": [],\n            \"nodes\"";
    text.replace(text.find(noInnerOutputs), noInnerOutputs.size(),
                 "\"innerOutputs\": [{\"name\": \"r\", \"dataType\": \"float\", \"default\": \"\", "
                 "\"hidden\": false}],\n            \"nodes\"");
    const std::string toB = "\"to\": {\"node\": [1, 0], \"input\": 0}";
    text.replace(text.find(toB), toB.size(), "\"to\": {\"node\": [1], \"innerOutput\": 0}");
    FormatDocument doc;
    NetworkFactory factory(&doc);
    const StatusStr status = readText(text, factory, nullptr);
    ASSERT_TRUE(!status);
    EXPECT_THAT(
        status.getErrorString(),
        HasSubstr(
            "line 50, column 5 (in /connections/1): the connection from Root.G.in to Root.G.r joins two inner ports"));
}

// A directory opens as a file but fails on the first read, inside the parser.
TEST(NetworkReader, RefusesADirectory)
{
    // No container is given: the load fails before any object is made.
    NetworkFactory factory(nullptr);
    const std::string path = testing::TempDir();
    const StatusStr status = NetworkReader::readFile(path.c_str(), factory, nullptr);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr(path + ": the text could not be read"));
}

// A host's stream may throw on reaching its end; the parser reaches the end of
// every text, and an exception from its cleanup would end the program.
TEST(NetworkReader, ReadsAStreamThatThrowsAtItsEnd)
{
    NetworkFactory factory(nullptr);
    for (const char* file : {kVersionOneFile, kVersionTwoFile}) {
        // Each file is read once as it is and once with a bracket too many, so the end of the
        // stream is reached both on the way to success and on the way to an error.
        for (const std::string& text : {std::string(file), std::string(file) + "}"}) {
            std::istringstream in(text);
            // Set after construction, on a stream still in a good state, so this call itself does
            // not throw. From here on, running into the end throws from within the stream.
            in.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
            StatusStr status;
            ASSERT_NO_THROW(status = NetworkReader::read(in, factory, nullptr));
            // One check for both outcomes: the untouched file must load, and the one with the
            // extra bracket must fail. The error text is printed if a status is not the expected
            // one.
            EXPECT_EQ(!status, text != file) << status.getErrorString();
        }
    }
    // A stream without a buffer is in a bad state from the start and has nothing to read from. The
    // reader must report this as a status of its own kind instead of using the null buffer.
    std::istream unbuffered(nullptr);
    const StatusStr status = NetworkReader::read(unbuffered, factory, nullptr);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), HasSubstr("the stream has no buffer"));
}

// Makes recording owners, so that the test sees what loading asks.
class RecordingFactory : public NetworkFactory {
public:
    // The container is passed on to the base class, and createNode fetches it from there for the
    // nodes it makes.
    explicit RecordingFactory(Container* container) : NetworkFactory(container) {}

    // The type name from the file is dropped and only the name is set. Nodes get the log but no
    // answers, so the refusals a test asks for come from compounds alone.
    AddRefWrapper<Node> createNode(const char* name, const char*) override
    {
        const AddRefWrapper<Node> node(new QuorlTest::RecordingNode(log, getContainer()));
        node->setName(name);
        return node;
    }
    // The answers are handed over as the compound is made, so a test has to set them before it
    // starts the load.
    AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner) override
    {
        const AddRefWrapper<QuorlTest::RecordingCompound> compound(new QuorlTest::RecordingCompound(log, owner));
        compound->answers = answers;
        return compound;
    }

    // The nodes and compounds made here report to this log, so the factory must outlive them. The
    // tests see to that by declaring the root after the factory, which releases it first.
    QuorlTest::HookLog log;
    QuorlTest::Answers answers;
};

TEST(NetworkReader, AsksTheOwnersOfTheNewObjects)
{
    FormatDocument doc;
    RecordingFactory factory(&doc);
    const AddRefWrapper<Node> root = QuorlTest::loaded(kVersionOneFile, factory);
    ASSERT_TRUE(root);
    // A, G and B are each added to a compound; the root is added to nothing and does not count.
    EXPECT_EQ(factory.log.count(Hook::NodeAdd), 3);
    // Matches the four ports of the file: A's output, G's input, G's inner input and B's input.
    EXPECT_EQ(factory.log.count(Hook::PortAdded), 4);
    EXPECT_EQ(factory.log.count(Hook::AddConnection), 2);
    EXPECT_EQ(root->getNodeTypeName(), std::string(""));
}

// A hook that is to say no, and where the load must stop because of it.
struct Refusal {
    const char* name;
    const char* file;
    // Only compounds are told to refuse. That is why "Port" passes A's output and stops at G's
    // inner input, and why "Connection" passes the link that starts at the plain node A and stops
    // at the one that starts at G's inner input.
    Hook hook;
    const char* message;
};

class Refusals : public testing::TestWithParam<Refusal> {};

// A refusal in the middle of a load leaves nodes, ports and perhaps connections already made. None
// of them may survive, even though they refer to each other.
TEST_P(Refusals, FailTheLoadAndReleaseEverythingItMade)
{
    FormatDocument doc;
    // Lives outside the block and holds a copy, so it can still be checked when the status, the
    // root and the factory are gone.
    std::string message;
    {
        RecordingFactory factory(&doc);
        // Has to come before the load, as each compound gets the answers when it is created.
        factory.answers.refused = {GetParam().hook};
        AddRefWrapper<Node> root;
        const StatusStr status = readText(GetParam().file, factory, &root);
        ASSERT_TRUE(!status);
        message = status.getErrorString();
        EXPECT_FALSE(root);
        // Counted while the factory and its log still exist. A value above 0 means that some
        // reference, for instance a circle between an owner and what it holds, kept a node or
        // compound alive.
        EXPECT_EQ(factory.log.liveOwners, 0);
    }
    EXPECT_THAT(message, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, Refusals,
    testing::Values(
        Refusal{"Node", kVersionOneFile, Hook::NodeAdd,
                "line 13, column 9 (in /root/compound/nodes/0): the compound \"Root\" refused the node \"A\""},
        Refusal{"Port", kVersionOneFile, Hook::PortAdded,
                "line 30, column 15 (in /root/compound/nodes/1/compound/innerInputs/0): the compound \"G\" refused the "
                "port \"in\""},
        Refusal{
            "Connection", kVersionOneFile, Hook::AddConnection,
            "line 50, column 5 (in /connections/1): the owner refused the connection from Root.G.in to Root.G.B.in"},
        Refusal{"V2Node", kVersionTwoFile, Hook::NodeAdd,
                "line 8, column 9 (in /root/compound/nodes/0): the compound \"Root\" refused the node \"A\""},
        Refusal{
            "V2Port", kVersionTwoFile, Hook::PortAdded,
            "line 16, column 20 (in /root/compound/nodes/1/compound/in/0): the compound \"G\" refused the port \"in\""},
        Refusal{
            "V2Connection", kVersionTwoFile, Hook::AddConnection,
            "line 30, column 9 (in /connections/1/1): the owner refused the connection from Root.G.in to Root.G.B.in"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(NetworkReader, FailsWhenTheFactoryMakesNothing)
{
    struct NoNodes : NetworkFactory {
        NoNodes() : NetworkFactory(nullptr) {}
        // An empty wrapper stands for a factory that cannot make the node. The root is the first
        // node asked for, so the load ends there, and the message gives the place where the root's
        // object opens.
        AddRefWrapper<Node> createNode(const char*, const char*) override { return {}; }
    } factory;
    const StatusStr status = readText(kVersionOneFile, factory, nullptr);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(),
                HasSubstr("line 4, column 11 (in /root): the factory made no node for \"Root\""));
}

TEST(NetworkReader, WithoutARuntimeMakesOneDataTypePerName)
{
    // With a null container there is no document to look types up in, so the data types have to
    // come from elsewhere, and the name float occurs several times in the file.
    NetworkFactory factory(nullptr);
    const AddRefWrapper<Node> root = QuorlTest::loaded(kVersionOneFile, factory);
    ASSERT_TRUE(root);
    const AddRefWrapper<Compound> top = root->getAsCompound();
    // Compares the type objects, not their names: two ports that name the same type must share one
    // object.
    EXPECT_EQ(top->nodes()[0]->outputs()[0]->getDataType(), top->nodes()[1]->inputs()[0]->getDataType());
    EXPECT_EQ(top->nodes()[0]->outputs()[0]->getDataType()->getName(), std::string("float"));
}

TEST(NetworkReader, NamesTheFileInItsMessages)
{
    // The process id keeps test runs that go on at the same time from writing to each other's
    // file.
    const std::string path = testing::TempDir() + "quorl-reader-test-" + std::to_string(getpid()) + ".json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "{\"format\": \"quorl-network\", \"version\": 9}";
    NetworkFactory factory(nullptr);
    StatusStr status = NetworkReader::readFile(path.c_str(), factory, nullptr);
    // The whole message is compared here, so the path, the place and the reason must stand in this
    // order with nothing around them. The 9 is the 40th character of the single line.
    EXPECT_EQ(std::string(status.getErrorString()),
              path + ": line 1, column 40 (in /version): the file has format version 9, newer than this reader's 2");
    // With the file gone, the same path now gives the error of opening instead of reading, and the
    // system's own reason must be in the message.
    std::remove(path.c_str());
    status = NetworkReader::readFile(path.c_str(), factory, nullptr);
    EXPECT_THAT(status.getErrorString(), HasSubstr(path + ": cannot open the file: No such file or directory"));
    // A null path must come back as a failed status.
    EXPECT_TRUE(!NetworkReader::readFile(nullptr, factory, nullptr));
}

} // namespace
