// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/NetworkStreamBuilder.h"

#include "format/ElementError.h"
#include "format/FileFormat.h"
#include "format/Fragment.h"
#include "format/QuotedText.h"
#include "format/TextEncoding.h"

#include <quorl/NetworkFactory.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// The keys of each object, in the order a file gives them.
const std::vector<const char*> kFileKeys = {"root", "connections"};
// nextKey returns a key's index in its list, and the readers below branch on that number, so
// moving or inserting a key here means changing their cases too: in this list 0 is "nodes", 1
// "connections" and the rest "outside".
const std::vector<const char*> kFragmentKeys = {"nodes", "connections", "outside"};
// "id", "name" and "type" stand first because the node is made from them as soon as a key of index
// 3 or more arrives.
const std::vector<const char*> kNodeKeys = {"id", "name", "type", "metadata", "in", "out", "compound"};
// "nodes" stands last so that all ports of the compound are known, and numbered, before the first
// node inside it is read.
const std::vector<const char*> kCompoundKeys = {"metadata", "in", "out", "nodes"};
const std::vector<const char*> kPortExtraKeys = {"default", "hidden", "metadata"};

using QuotedText::quoted;

std::string keyList(const std::vector<const char*>& keys)
{
    std::string list;
    for (const char* key : keys)
        list += (list.empty() ? "" : ", ") + quoted(key);
    return list;
}

} // namespace

// Names the element being read while it is in scope.
class NetworkStreamBuilder::Entered {
public:
    // Keeps the pointer `key`, not a copy of its text, so the text must live at least as long as
    // this object.
    Entered(NetworkStreamBuilder& builder, const char* key, std::size_t position = 0) : m_path(builder.m_path)
    {
        m_path.push_back({key, position});
    }
    // Runs during unwinding too; fail() has put the path into its error before that, so the
    // message still names the element.
    ~Entered() { m_path.pop_back(); }
    // A copy would pop a second step that it never pushed.
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

private:
    std::vector<Step>& m_path;
};

NetworkStreamBuilder::NetworkStreamBuilder(NetworkFactory& factory) : m_factory(factory) {}

// Builds the JSON pointer from the open steps; a step without a key is an array position. The
// steps "root", "compound", "nodes" and position 2 give "/root/compound/nodes/2", and an empty
// path gives the empty string, which means the whole document.
std::string NetworkStreamBuilder::pointer() const
{
    std::string text;
    for (const Step& step : m_path) {
        text += '/';
        if (!step.key) {
            text += std::to_string(step.position);
            continue;
        }
        // A metadata key may hold the pointer's own characters (RFC 6901).
        for (const char c : QuotedText::shown(step.key))
            text += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return text;
}

// Does not return: callers go on to use what they have just checked, such as a node or an
// iterator, without a branch of their own.
void NetworkStreamBuilder::fail(const std::string& what) const
{
    std::vector<ElementError::Step> path;
    path.reserve(m_path.size());
    for (const Step& step : m_path)
        path.push_back({step.key != nullptr, step.key ? step.key : "", step.position});
    throw ElementError(pointer(), std::move(path), what);
}

// Reads up to the value of the object's next key and returns the key's index in `keys`, or -1 once
// the object is closed. `next` is the lowest index still allowed, which enforces the order and
// refuses repeats in one comparison; keys may be left out. The caller keeps `next` and `first`
// between calls, so reading an object can be interrupted and resumed.
int NetworkStreamBuilder::nextKey(JsonStream& json, const std::vector<const char*>& keys, int& next, bool& first)
{
    if (json.consume('}'))
        return -1;
    if (!first)
        json.expect(',', "',' or '}'");
    first = false;
    const std::string_view key = json.string();
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const char* known) { return key == known; });
    if (found == keys.end())
        fail("unknown key " + quoted(key));
    const int index = static_cast<int>(found - keys.begin());
    // With the node keys, after "name" (index 1) `next` is 2: another "name" equals next - 1 and
    // is reported as appearing twice, while "id" (index 0) comes too late. A repeat with other
    // keys in between is reported as too late as well.
    if (index < next)
        fail("the key " + quoted(key) + (index == next - 1 ? " appears twice" : " comes too late") +
             ": the keys stand in the order " + keyList(keys));
    next = index + 1;
    json.expect(':', "':'");
    return index;
}

// Expects `json` to stand just after the version number, inside the file's object. Connections
// name ports by number, so they can be read only when the root and everything in it have filled
// m_ports.
AddRefWrapper<Node> NetworkStreamBuilder::build(JsonStream& json)
{
    AddRefWrapper<Node> root;
    int next = 0;
    bool first = false; // "format" and "version" came before
    for (int key; (key = nextKey(json, kFileKeys, next, first)) >= 0;) {
        const Entered entered(*this, kFileKeys[static_cast<std::size_t>(key)]);
        if (key == 0)
            root = buildNode(json, 0);
        else if (!root)
            fail("the connections come before the root node");
        else
            readConnections(json);
    }
    // An object that closes without any further key gets here with no root.
    if (!root)
        fail("the key \"root\" is missing");
    // The root is handed out only after the text has ended, so a failure anywhere in the text
    // leaves the caller without a network.
    json.expectEnd();
    return root;
}

// Nodes and connections go into `fragment` as they are read, so after a failure it may hold a part
// of them.
void NetworkStreamBuilder::buildFragment(JsonStream& json, FragmentReading& fragment)
{
    // Set before any node is read: it makes readNodeKeys refuse ids and readConnections record
    // pairs instead of connecting ports.
    m_fragment = &fragment;
    int next = 0;
    bool first = false; // "format" and "version" came before
    bool hasNodes = false;
    for (int key; (key = nextKey(json, kFragmentKeys, next, first)) >= 0;) {
        const Entered entered(*this, kFragmentKeys[static_cast<std::size_t>(key)]);
        if (key == 0) {
            hasNodes = true;
            json.expect('[', "an array of nodes");
            for (std::size_t position = 0; !json.consume(']'); ++position) {
                if (position > 0)
                    json.expect(',', "',' or ']'");
                const Entered element(*this, nullptr, position);
                // Each top node starts again at depth 0, but m_ports keeps growing: if the first
                // node and all inside it have 3 ports, the second node's first port is number 3.
                fragment.nodes.push_back(buildNode(json, 0));
            }
        } else if (!hasNodes) {
            // Leaving the loop also takes the key off the path, so the failure below points at the
            // whole fragment rather than at the key that came too early.
            break; // the keys stand in order: "nodes" would have come first
        } else if (key == 1) {
            readConnections(json);
        } else {
            readOutsideConnections(json);
        }
    }
    if (!hasNodes)
        fail("the key \"nodes\" is missing");
    json.expectEnd();
}

// A node whose object is being read, with what it has read of it so far.
struct NetworkStreamBuilder::NodeReading {
    // NodeKeys changes to CompoundKeys at the key "compound", and that to Nodes at the key
    // "nodes". The closing ']' and '}' lead back the same way, and the node is finished when its
    // own object closes in NodeKeys.
    enum class Stage { NodeKeys, CompoundKeys, Nodes };

    int depth = 0;
    Stage stage = Stage::NodeKeys;
    int next = 0; // of the keys of the object being read, node or compound
    bool first = true;
    int nodeKeysNext = 0; // the node's own `next` while its compound is read
    std::string id;
    std::string name;
    std::string typeName;
    bool hasId = false;
    bool hasName = false;
    // Empty until a key after "type" is met or the object ends, as the factory needs the name and
    // the type to make it.
    AddRefWrapper<Node> node;
    AddRefWrapper<Compound> compound; // once the key "compound" is read
    // Tells the end of the compound's object whether the key "nodes" has already had the ports
    // added, so that they are added exactly once.
    bool portsAdded = false;
    std::size_t position = 0; // of the next node in the compound's list

    // Only one node per depth is open at a time, so the port readings are shared by depth. Ask
    // again after beginNode, which may enlarge m_readings and move its elements.
    PortReadings& readings(NetworkStreamBuilder& builder) const
    {
        return builder.m_readings[static_cast<std::size_t>(depth)];
    }
};

// Defined here because NodeReading, which the builder's stack holds, is complete only from this
// point on.
NetworkStreamBuilder::~NetworkStreamBuilder() = default;

// Each pass of the loop advances the innermost open node by one stage. A nested node is pushed,
// read to its end and then handed to the node below it on the stack; the one that leaves the stack
// empty is the result.
AddRefWrapper<Node> NetworkStreamBuilder::buildNode(JsonStream& json, int depth)
{
    // The node being read last, the compound nodes it stands in before it: a
    // stack of its own, so that any depth of nesting is read.
    std::vector<NodeReading>& open = m_open;
    open.clear();
    beginNode(json, depth, open);
    for (;;) {
        // Taken anew in each pass: beginNode may move the elements of `open`, and pop_back removes
        // the last one, so the reference must not be used after either.
        NodeReading& reading = open.back();
        switch (reading.stage) {
        case NodeReading::Stage::NodeKeys:
            if (!readNodeKeys(json, reading)) {
                // The node is held here before its reading is removed from the stack.
                const AddRefWrapper<Node> node = finishNode(reading);
                open.pop_back();
                if (open.empty())
                    return node;
                adopt(open.back(), node);
            }
            break;
        case NodeReading::Stage::CompoundKeys:
            readCompoundKeys(json, reading);
            break;
        case NodeReading::Stage::Nodes:
            if (json.consume(']')) {
                // Takes off the step "nodes", which readCompoundKeys pushed. As "nodes" is the
                // last compound key, only the end of the compound's object can follow.
                m_path.pop_back();
                reading.stage = NodeReading::Stage::CompoundKeys;
                break;
            }
            if (reading.position > 0)
                json.expect(',', "',' or ']'");
            // Pushed by hand instead of through Entered, because the element stays open over many
            // passes of the loop; adopt() takes it off.
            m_path.push_back({nullptr, reading.position});
            beginNode(json, reading.depth + 1, open);
            break;
        }
    }
}

void NetworkStreamBuilder::beginNode(JsonStream& json, int depth, std::vector<NodeReading>& open)
{
    // The root has depth 0, so a node at exactly kMaxNodeDepth is still read.
    if (depth > FileFormat::kMaxNodeDepth)
        fail("nodes nest more than " + std::to_string(FileFormat::kMaxNodeDepth) + " levels below the root node");
    json.expect('{', "a node object");
    // The depth grows by one level at a time, so one more element is enough.
    if (m_readings.size() <= static_cast<std::size_t>(depth))
        m_readings.emplace_back();
    // addPorts takes the size of each list as its number of ports: readings left by an earlier
    // node at this depth would become ports of this one.
    for (std::vector<PortReading>& list : m_readings[static_cast<std::size_t>(depth)])
        list.clear();
    // May move the readings already on the stack, which invalidates references to them.
    open.emplace_back().depth = depth;
}

// Reads the node's keys up to its compound, which it enters, or to the end of
// its object; returns whether it entered the compound.
bool NetworkStreamBuilder::readNodeKeys(JsonStream& json, NodeReading& reading)
{
    PortReadings& readings = reading.readings(*this);
    for (int key; (key = nextKey(json, kNodeKeys, reading.next, reading.first)) >= 0;) {
        const char* const keyText = kNodeKeys[static_cast<std::size_t>(key)];
        // The first key past "type" makes the node, since its metadata goes straight into it and
        // its compound is made for it. For {"name": "a", "in": []} that happens at "in", with an
        // empty type name and no id.
        if (key >= 3 && !reading.node) {
            if (!reading.hasName)
                fail("the key \"name\" is missing");
            reading.node = makeNode(reading.name, reading.typeName, reading.hasId ? &reading.id : nullptr);
        }
        if (key == 6) {
            // Stays on the path after this method returns; readCompoundKeys takes it off at the
            // end of the compound's object.
            m_path.push_back({keyText, 0});
            enterCompound(json, reading);
            return true;
        }
        const Entered entered(*this, keyText);
        switch (key) {
        case 0:
            if (m_fragment)
                fail("the nodes of a fragment have no ids: pasted nodes are new nodes");
            reading.id = json.string();
            reading.hasId = true;
            break;
        case 1:
            reading.name = readText(json);
            reading.hasName = true;
            break;
        case 2:
            reading.typeName = readText(json);
            break;
        case 3:
            readMetadata(json, reading.node->metadata());
            break;
        // Ports are only collected here. They join the node in addPorts, because a compound node's
        // inputs are added in pairs with inner inputs that the text gives later.
        case 4:
            readPortList(json, readings[static_cast<std::size_t>(PortListRole::Inputs)]);
            break;
        default:
            readPortList(json, readings[static_cast<std::size_t>(PortListRole::Outputs)]);
        }
    }
    return false;
}

// The node, made if no key after its name made it, with its ports unless its
// compound added them.
AddRefWrapper<Node> NetworkStreamBuilder::finishNode(NodeReading& reading)
{
    // Reached without a node when the object held no key beyond "id", "name" and "type".
    if (!reading.node) {
        if (!reading.hasName)
            fail("the key \"name\" is missing");
        reading.node = makeNode(reading.name, reading.typeName, reading.hasId ? &reading.id : nullptr);
    }
    // For a compound node readCompoundKeys has added the ports of all four lists, so adding them
    // here would double them.
    if (!reading.compound)
        addPorts(*reading.node, nullptr, reading.readings(*this));
    return reading.node;
}

// Adds `child`, just read at the next position of the compound's node list.
void NetworkStreamBuilder::adopt(NodeReading& reading, const AddRefWrapper<Node>& child)
{
    // The child arrives complete, with its ports and everything inside it.
    if (!reading.compound->nodes().add(child))
        fail("the compound " + quoted(reading.node->getName()) + " refused the node " + quoted(child->getName()));
    // Takes off the position that buildNode pushed, after the check above so that a refusal still
    // names the child's place.
    m_path.pop_back();
    ++reading.position;
}

AddRefWrapper<Node> NetworkStreamBuilder::makeNode(const std::string& name, const std::string& typeName,
                                                   const std::string* id)
{
    const AddRefWrapper<Node> node = m_factory.createNode(name.c_str(), typeName.c_str());
    if (!node)
        fail("the factory made no node for " + quoted(name));
    // Ports that the factory made would stand in the lists ahead of the file's ports but have no
    // number in m_ports, so positions and port numbers would no longer match the file.
    if (node->inputs().size() > 0 || node->outputs().size() > 0 || node->isCompound())
        fail("the factory made a node that has ports or a compound already");
    // A null name counts as the empty one. readText has refused NUL characters, so comparing up to
    // the first NUL compares the whole text.
    const auto differs = [](const std::string& wanted, const char* given) {
        return std::strcmp(wanted.c_str(), given ? given : "") != 0;
    };
    if (differs(name, node->getName()))
        node->setName(name.c_str());
    if (differs(typeName, node->getNodeTypeName()))
        node->setNodeTypeName(typeName.c_str());
    // The id was read before the node existed and is checked only now, when its key has left the
    // path; the key is entered again for the message.
    if (id && !node->setId(id->c_str())) {
        const Entered entered(*this, "id");
        fail("not a node id: " + quoted(*id) + " (ids are UUIDs in lowercase, 8-4-4-4-12 hexadecimal digits)");
    }
    return node;
}

// Makes the node's compound and opens its object, standing in its key.
void NetworkStreamBuilder::enterCompound(JsonStream& json, NodeReading& reading)
{
    const AddRefWrapper<Node>& node = reading.node;
    const AddRefWrapper<Compound> compound = m_factory.createCompound(node);
    if (!compound)
        fail("the factory made no compound for " + quoted(node->getName()));
    // addPorts and adopt fill the compound from its first position, and the finished node must own
    // what they fill.
    if (node->getAsCompound() != compound || compound->innerInputs().size() > 0 ||
        compound->innerOutputs().size() > 0 || compound->nodes().size() > 0)
        fail("the factory made a compound that is not the node's own, or not empty");
    json.expect('{', "a compound object");
    reading.compound = compound;
    reading.stage = NodeReading::Stage::CompoundKeys;
    // `next` now serves the compound's keys. The value saved is 7, one past the index of
    // "compound", so after the compound the node's object can only close.
    reading.nodeKeysNext = reading.next;
    reading.next = 0;
    reading.first = true;
}

// Reads the compound's keys up to its node list, which it enters, or to the
// end of its object, where it goes back to the node's keys.
void NetworkStreamBuilder::readCompoundKeys(JsonStream& json, NodeReading& reading)
{
    // Called a second time after the node list has ended; `next` is then 4, past every compound
    // key, and the call just closes the object.
    PortReadings& readings = reading.readings(*this);
    Compound& compound = *reading.compound;
    for (int key; (key = nextKey(json, kCompoundKeys, reading.next, reading.first)) >= 0;) {
        if (key == 3) {
            // Adding the ports before the nodes inside are read gives them lower numbers than the
            // ports of those nodes, which is the order the connections count in.
            addPorts(*reading.node, &compound, readings);
            reading.portsAdded = true;
            m_path.push_back({kCompoundKeys[static_cast<std::size_t>(key)], 0});
            json.expect('[', "an array of nodes");
            reading.stage = NodeReading::Stage::Nodes;
            return;
        }
        const Entered entered(*this, kCompoundKeys[static_cast<std::size_t>(key)]);
        if (key == 0)
            readMetadata(json, compound.metadata());
        else if (key == 1)
            readPortList(json, readings[static_cast<std::size_t>(PortListRole::InnerInputs)]);
        else
            readPortList(json, readings[static_cast<std::size_t>(PortListRole::InnerOutputs)]);
    }
    // Without the key "nodes" nothing has added the ports yet.
    if (!reading.portsAdded)
        addPorts(*reading.node, &compound, readings);
    // Takes off the step "compound", pushed by readNodeKeys.
    m_path.pop_back();
    reading.stage = NodeReading::Stage::NodeKeys;
    reading.next = reading.nodeKeysNext;
    // The node's object has had at least the key "compound", so a further key would need a comma.
    reading.first = false;
}

// Fills `readings` so that the index of a reading is the port's position in its list, which
// addPorts relies on.
void NetworkStreamBuilder::readPortList(JsonStream& json, std::vector<PortReading>& readings)
{
    json.expect('[', "an array of ports");
    for (std::size_t position = 0; !json.consume(']'); ++position) {
        if (position > 0)
            json.expect(',', "',' or ']'");
        const Entered element(*this, nullptr, position);
        if (readings.size() <= position)
            readings.emplace_back();
        readPort(json, readings[position]);
    }
}

// [name, data type] or [name, data type, {extras}].
void NetworkStreamBuilder::readPort(JsonStream& json, PortReading& reading)
{
    // A reading of an earlier node: its strings keep their memory.
    reading.dataType = AddRefWrapper<PortDataType>();
    // The extras are optional, so each field they can set is put back to its default here; the
    // name is overwritten in any case.
    reading.defaultValue.clear();
    reading.hidden = false;
    reading.metadata = Metadata();
    json.expect('[', "a port: [name, data type]");
    {
        const Entered element(*this, nullptr, 0);
        reading.name = readText(json);
    }
    json.expect(',', "',' and the data type");
    {
        const Entered element(*this, nullptr, 1);
        // null stands for a port without a data type: the reading keeps the empty one and addPort
        // sets none.
        if (json.peek() == 'n') {
            json.null();
        } else {
            const std::string typeName = readText(json);
            // Ports of one node mostly share a data type: the factory is asked
            // again only when the name changes.
            if (!m_lastDataType || typeName != m_lastDataTypeName) {
                m_lastDataType = m_factory.findDataType(typeName.c_str());
                m_lastDataTypeName = typeName;
            }
            reading.dataType = m_lastDataType;
            if (!reading.dataType)
                fail("unknown data type " + quoted(typeName));
        }
    }
    if (json.consume(',')) {
        // The extras are element 2 of the port's array; addPort rebuilds the same step when the
        // owner refuses a default value.
        const Entered element(*this, nullptr, 2);
        readPortExtras(json, reading);
    }
    json.expect(']', "']' after the port");
}

void NetworkStreamBuilder::readPortExtras(JsonStream& json, PortReading& reading)
{
    json.expect('{', "an object of the port's default value and hidden flag");
    int next = 0;
    bool first = true;
    for (int key; (key = nextKey(json, kPortExtraKeys, next, first)) >= 0;) {
        const Entered entered(*this, kPortExtraKeys[static_cast<std::size_t>(key)]);
        if (key == 0)
            reading.defaultValue = readText(json);
        else if (key == 1)
            reading.hidden = json.boolean();
        else
            readMetadata(json, reading.metadata);
    }
}

// {"key": value, ...}: each key once, and what Metadata::set takes.
void NetworkStreamBuilder::readMetadata(JsonStream& json, Metadata& metadata)
{
    json.expect('{', "an object of metadata");
    for (bool first = true; !json.consume('}'); first = false) {
        if (!first)
            json.expect(',', "',' or '}'");
        // Copied because it is needed until the value has been read, and the path points into it
        // meanwhile.
        const std::string key(json.string());
        json.expect(':', "':'");
        const Entered entered(*this, key.c_str());
        // Metadata takes the key as a C string, which would cut it at the first NUL: two different
        // keys could then become one.
        if (key.empty() || key.find('\0') != std::string::npos)
            fail(key.empty() ? "a metadata key is empty" : "a metadata key holds NUL");
        if (metadata.get(key.c_str()))
            fail("the metadata key " + quoted(key) + " appears twice");
        if (!metadata.set(key.c_str(), readMetadataValue(json)))
            fail("a metadata number is not finite");
    }
}

// A string (a text), a number (with a point or an exponent), a whole number (an
// integer), true or false, or an array of numbers.
MetadataValue NetworkStreamBuilder::readMetadataValue(JsonStream& json)
{
    // The first character decides the kind of value and is left in place for the call that reads
    // it.
    const char next = json.peek();
    if (next == '"') {
        const std::string text(json.string());
        if (text.find('\0') != std::string::npos)
            fail("a metadata text holds NUL");
        return MetadataValue::text(text.c_str());
    }
    if (next == 't' || next == 'f')
        return MetadataValue::boolean(json.boolean());
    if (next == '-' || (next >= '0' && next <= '9')) {
        const JsonStream::Number number = json.number();
        // The spelling decides, not the value: 5 becomes an integer, while 5.0 and 5e0 become
        // numbers.
        if (number.pointOrExponent)
            return MetadataValue::number(number.value);
        constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
        // The negative range reaches one further than the positive: 9223372036854775807 and
        // -9223372036854775808 are taken, 9223372036854775808 is not.
        if (!number.whole || number.magnitude > kLargest + (number.negative ? 1 : 0))
            fail("a metadata integer beyond 64 bits");
        // Negating in unsigned arithmetic is defined for every magnitude. Negating after the
        // conversion would overflow for -9223372036854775808, whose magnitude does not fit a long
        // long.
        return MetadataValue::integer(number.negative ? static_cast<long long>(0 - number.magnitude)
                                                      : static_cast<long long>(number.magnitude));
    }
    if (next != '[')
        fail("a metadata value is a string, a number, true, false or an array of numbers");
    json.expect('[', "an array of numbers");
    // An empty array is taken and gives an empty list of numbers.
    std::vector<double> numbers;
    for (std::size_t position = 0; !json.consume(']'); ++position) {
        if (position > 0)
            json.expect(',', "',' or ']'");
        const Entered element(*this, nullptr, position);
        const char c = json.peek();
        if (c != '-' && (c < '0' || c > '9'))
            fail("an array of metadata numbers holds only numbers");
        // Inside an array whole numbers are stored as doubles too.
        numbers.push_back(json.number().value);
    }
    return MetadataValue::numbers(std::move(numbers));
}

// A compound's port pairs are added pair by pair, the owner node's port
// first, as Compound::createCompoundPort adds them. Ports are numbered in the
// order the file gives them: the node's inputs and outputs, then the compound's.
void NetworkStreamBuilder::addPorts(Node& node, Compound* compound, PortReadings& readings)
{
    const auto count = [&](PortListRole role) { return readings[static_cast<std::size_t>(role)].size(); };
    std::size_t number = m_ports.size();
    // The first port number of each list, by role. With 10 ports so far, 2 inputs, 1 output, 2
    // inner inputs and 1 inner output, the lists start at 10, 12, 13 and 15, and m_ports grows to
    // 16.
    std::array<std::size_t, 4> firstNumber{};
    for (const PortListRole role :
         {PortListRole::Inputs, PortListRole::Outputs, PortListRole::InnerInputs, PortListRole::InnerOutputs}) {
        firstNumber[static_cast<std::size_t>(role)] = number;
        number += count(role);
    }
    // Sized before any port is added, because the ports are added in another order than they are
    // numbered: in the example 10, 13, 11, 14, 12, 15.
    m_ports.resize(number);
    const auto addPair = [&](PortListRole outer, PortListRole inner) {
        // Lists of unequal length are allowed; the rest of the longer one is added without
        // partners. A plain node has no inner readings, so nothing here asks for its missing
        // compound.
        for (std::size_t i = 0; i < std::max(count(outer), count(inner)); ++i) {
            if (i < count(outer))
                addPort(node, compound, outer, i, readings[static_cast<std::size_t>(outer)][i],
                        firstNumber[static_cast<std::size_t>(outer)] + i);
            if (i < count(inner))
                addPort(node, compound, inner, i, readings[static_cast<std::size_t>(inner)][i],
                        firstNumber[static_cast<std::size_t>(inner)] + i);
        }
    };
    addPair(PortListRole::Inputs, PortListRole::InnerInputs);
    addPair(PortListRole::Outputs, PortListRole::InnerOutputs);
}

void NetworkStreamBuilder::addPort(Node& node, Compound* compound, PortListRole role, std::size_t index,
                                   PortReading& reading, std::size_t number)
{
    // The port takes its name and type before it joins the list, as
    // PortList::addPort makes it, so that the owner sees it whole.
    const AddRefWrapper<Port> port = Port::createNew(reading.name.c_str(), listDirection(role));
    if (reading.dataType)
        port->setDataType(reading.dataType);
    const bool inner = isInnerList(role);
    // The ports are added while the reader stands in the node, or for a
    // compound node in its compound.
    const auto enterPort = [&](std::vector<Step>& path) {
        // For a compound node the path ends in "compound" here, which is right for an inner port
        // but one step too deep for the node's own. The path is changed only on the way to fail(),
        // so nothing restores it.
        if (compound && !inner)
            path.pop_back(); // the node's own lists stand beside its compound
        path.push_back({listMemberKey(role), 0});
        path.push_back({nullptr, index});
    };
    if (!listOf(node, compound, role).add(port)) {
        enterPort(m_path);
        fail(std::string("the ") + (inner ? "compound" : "node") + " " + quoted(node.getName()) + " refused the port " +
             quoted(reading.name));
    }
    // Set only after the port has joined the list, when its owner can have a say; reading the
    // value back is how a refusal is noticed.
    if (reading.defaultValue != port->getPortDefaultValue()) {
        port->setPortDefaultValue(reading.defaultValue.c_str());
        if (reading.defaultValue != port->getPortDefaultValue()) {
            enterPort(m_path);
            m_path.push_back({nullptr, 2});
            m_path.push_back({"default", 0});
            fail("the owner refused the default value " + quoted(reading.defaultValue) + " of the port " +
                 quoted(reading.name));
        }
    }
    port->hidePort(reading.hidden);
    // Without metadata in the file the port keeps whatever it has.
    if (reading.metadata.size() > 0)
        port->metadata() = reading.metadata;
    // Stored under the number the file's order gives it, not the order of adding; readPortNumber
    // finds it there.
    m_ports[number] = port;
}

// Reads a text in either of its two forms, a string or hexadecimal digits: {"hex": "4142"} gives
// "AB".
std::string NetworkStreamBuilder::readText(JsonStream& json)
{
    std::string text;
    if (json.peek() == '{') {
        json.expect('{', "{\"hex\": ...}");
        if (json.string() != "hex")
            fail("expected a text: a string or {\"hex\": \"...\"}");
        json.expect(':', "':'");
        const Entered entered(*this, "hex");
        const std::optional<std::string> decoded = TextEncoding::decodeHex(std::string(json.string()));
        if (!decoded)
            fail("expected an even number of hexadecimal digits");
        text = *decoded;
        json.expect('}', "'}' after the hexadecimal digits");
    } else if (json.peek() == '"') {
        text = json.string();
    } else {
        fail("expected a text: a string or {\"hex\": \"...\"}");
    }
    // Checked after both forms, as {"hex": "00"} can bring in a NUL just as a string can. Names
    // and values are passed on as C strings, which would end there.
    if (text.find('\0') != std::string::npos)
        fail("the text holds a NUL character, which names and values cannot hold");
    return text;
}

// [from, to, to, ...]: connections from one delivering port, in the order they are made.
void NetworkStreamBuilder::readConnections(JsonStream& json)
{
    // The run [0, 3, 5] connects port 0 to port 3 and then to port 5. The order matters, since
    // each connection is made as it is read and so settles the order in the ports' lists.
    json.expect('[', "an array of connections");
    for (std::size_t run = 0; !json.consume(']'); ++run) {
        if (run > 0)
            json.expect(',', "',' or ']'");
        const Entered element(*this, nullptr, run);
        json.expect('[', "a run of connections: [from, to, ...]");
        Port* from = nullptr;
        {
            const Entered position(*this, nullptr, 0);
            from = &readPortNumber(json, true);
        }
        // Counts the elements of the run with `from` as the first, so a value still at 1 after the
        // loop means that no receiving port was given.
        std::size_t position = 1;
        for (; json.consume(','); ++position) {
            const Entered entered(*this, nullptr, position);
            Port& to = readPortNumber(json, false);
            // For a fragment the pair is only recorded, and the ports stay unconnected here.
            if (m_fragment)
                m_fragment->connections.emplace_back(AddRefWrapper<Port>(from), AddRefWrapper<Port>(&to));
            else if (!from->addConnection(AddRefWrapper<Port>(&to)))
                fail("the owner refused the connection from " + std::string(from->getFullPathName().getName()) +
                     " to " + to.getFullPathName().getName());
        }
        if (position == 1)
            fail("the run names no port to connect to");
        json.expect(']', "',' or ']'");
    }
}

// [number, {"path": TEXT, LIST: TEXT}]: a fragment's port, and the port outside
// it by the path of its node, its list and its name.
void NetworkStreamBuilder::readOutsideConnections(JsonStream& json)
{
    // Called only while a fragment is read, so m_fragment is set.
    json.expect('[', "an array of connections with ports outside");
    for (std::size_t position = 0; !json.consume(']'); ++position) {
        if (position > 0)
            json.expect(',', "',' or ']'");
        const Entered element(*this, nullptr, position);
        json.expect('[', "a connection with a port outside: [port, {\"path\": ..., LIST: name}]");
        FragmentReading::OutsideConnection connection;
        {
            const Entered entered(*this, nullptr, 0);
            // Either end of such a connection may lie in the fragment, so the number is read
            // without a check of the port's direction.
            connection.port = AddRefWrapper<Port>(&readPortNumber(json));
        }
        json.expect(',', "',' and the port outside");
        const Entered entered(*this, nullptr, 1);
        json.expect('{', "{\"path\": ..., LIST: name}");
        if (json.string() != "path")
            fail("expected the key \"path\" first");
        json.expect(':', "':'");
        {
            const Entered path(*this, "path");
            connection.path = readText(json);
        }
        json.expect(',', "',' and the port's list");
        const std::string list(json.string());
        const PortListRole roles[] = {PortListRole::Inputs, PortListRole::Outputs, PortListRole::InnerInputs,
                                      PortListRole::InnerOutputs};
        // The key itself tells the list: {"path": ..., "input": "x"} means the port named "x"
        // among that node's inputs.
        const auto role = std::find_if(std::begin(roles), std::end(roles),
                                       [&](PortListRole known) { return list == portReferenceKey(known); });
        if (role == std::end(roles))
            fail("unknown port list " + quoted(list) +
                 ": expected \"input\", \"output\", \"innerInput\" or "
                 "\"innerOutput\"");
        connection.role = *role;
        json.expect(':', "':'");
        {
            const Entered name(*this, portReferenceKey(*role));
            connection.name = readText(json);
        }
        json.expect('}', "'}' after the port's name");
        json.expect(']', "']' after the port outside");
        // Added only once the whole entry has been read, so `outside` holds no half-filled
        // connection.
        m_fragment->outside.push_back(std::move(connection));
    }
}

// Returns a port that m_ports keeps alive. addPorts fills every number it makes room for, so a
// number within range has a port.
Port& NetworkStreamBuilder::readPortNumber(JsonStream& json)
{
    const JsonStream::Number number = json.number();
    if (!number.whole || number.negative)
        fail("expected a port number, a whole number from 0");
    // Compared at full width before the conversion to size_t, so a huge number cannot wrap to a
    // valid one. With no ports at all every number fails.
    if (number.magnitude >= m_ports.size())
        fail("no port " + std::to_string(number.magnitude) + (m_fragment ? " in the fragment" : " in the file") +
             " (it has " + std::to_string(m_ports.size()) + " ports, numbered from 0)");
    return *m_ports[static_cast<std::size_t>(number.magnitude)];
}

// `delivering` says which end is wanted. The test goes by the port's direction rather than its
// list, so an inner input, which delivers into its compound, counts as a start just as an output
// does.
Port& NetworkStreamBuilder::readPortNumber(JsonStream& json, bool delivering)
{
    Port& port = readPortNumber(json);
    if ((port.getPortIOType() == kPortOutput) != delivering)
        fail(std::string(delivering ? "a connection starts at a delivering port (an output or an inner input)"
                                    : "a connection ends at a receiving port (an input or an inner output)") +
             ", not at " + port.getFullPathName().getName());
    return port;
}

} // namespace Quorl
