// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkClipboard.h>

#include "format/FileFormat.h"
#include "format/PortListRole.h"
#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/EditGroup.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/UniqueNodeName.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace Quorl {

namespace {

constexpr const char* kFragmentName = "quorl-fragment";

// The keys of a port's list in a reference, in the order of PortListRole.
constexpr const char* kListKeys[] = {"input", "output", "innerInput", "innerOutput"};

PortList* listOf(Node& node, int role)
{
    const AddRefWrapper<Compound> compound = node.getAsCompound();
    switch (role) {
    case 0:
        return &node.inputs();
    case 1:
        return &node.outputs();
    case 2:
        return compound ? &compound->innerInputs() : nullptr;
    default:
        return compound ? &compound->innerOutputs() : nullptr;
    }
}

// Where a port of the copied nodes stands: the positions from the copied
// node down, the list and the position in it.
struct PortPlace {
    std::vector<int> node;
    int role;
    int position;
};

// Every port of the copied nodes and everything inside them, by place.
std::unordered_map<const Port*, PortPlace> placePorts(const std::vector<AddRefWrapper<Node>>& nodes)
{
    std::unordered_map<const Port*, PortPlace> places;
    std::vector<std::pair<Node*, std::vector<int>>> pending;
    for (std::size_t k = nodes.size(); k-- > 0;)
        pending.push_back({nodes[k].get(), {static_cast<int>(k)}});
    while (!pending.empty()) {
        auto [node, path] = pending.back();
        pending.pop_back();
        for (int role = 0; role < 4; ++role) {
            PortList* list = listOf(*node, role);
            for (int i = 0; list && i < list->size(); ++i)
                places.emplace((*list)[i].get(), PortPlace{path, role, i});
        }
        if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
            for (int i = compound->nodes().size(); i-- > 0;) {
                std::vector<int> inner = path;
                inner.push_back(i);
                pending.push_back({compound->nodes()[i].get(), inner});
            }
        }
    }
    return places;
}

void appendPlace(std::string& out, const PortPlace& place)
{
    out += "{\"node\": [";
    for (std::size_t i = 0; i < place.node.size(); ++i)
        out += (i ? ", " : "") + std::to_string(place.node[i]);
    out += "], \"";
    out += kListKeys[place.role];
    out += "\": " + std::to_string(place.position) + "}";
}

// A port outside the copied nodes, by the path of its node and its name.
bool appendPath(std::string& out, const Port& port)
{
    const AddRefWrapper<Node> node = port.getParentNode();
    if (!node)
        return false;
    const bool inner = port.isCompoundInternalPort();
    const bool delivering = port.getPortIOType() == kPortOutput;
    const char* key = inner ? (delivering ? "innerInput" : "innerOutput") : (delivering ? "output" : "input");
    out += "{\"path\": ";
    TextEncoding::appendText(out, node->getFullPathName().getName());
    out += std::string(", \"") + key + "\": ";
    TextEncoding::appendText(out, port.getName());
    out += "}";
    return true;
}

// The factory of a paste: the host's, but a node kind or data type it does
// not make is kept rather than refused, so that nothing copied is lost.
class KeepingFactory : public NetworkFactory {
public:
    explicit KeepingFactory(NetworkFactory& host) : NetworkFactory(host.getContainer()), m_host(host) {}

    AddRefWrapper<Node> createNode(const char* name, const char* typeName) override
    {
        const AddRefWrapper<Node> node = m_host.createNode(name, typeName);
        return node ? node : Node::createNew(getContainer(), name);
    }
    AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner) override
    {
        const AddRefWrapper<Compound> compound = m_host.createCompound(owner);
        return compound ? compound : Compound::createNew(owner, nullptr);
    }
    AddRefWrapper<PortDataType> findDataType(const char* name) override
    {
        if (const AddRefWrapper<PortDataType> type = m_host.findDataType(name))
            return type;
        AddRefWrapper<PortDataType>& kept = m_kept[name];
        if (!kept)
            kept = PortDataType::createNew(name);
        return kept;
    }

private:
    NetworkFactory& m_host;
    std::map<std::string, AddRefWrapper<PortDataType>> m_kept;
};

// A paste's failure, with the JSON pointer of the place.
struct PasteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& pointer, const std::string& what)
{
    throw PasteError(pointer + ": " + what);
}

std::string textAt(const nlohmann::ordered_json& value, const std::string& pointer)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_object() && value.size() == 1 && value.contains("hex") && value["hex"].is_string()) {
        if (std::optional<std::string> bytes = TextEncoding::decodeHex(value["hex"].get<std::string>()))
            return *bytes;
    }
    fail(pointer, "expected a text");
}

int positionAt(const nlohmann::ordered_json& value, std::size_t size, const std::string& pointer)
{
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= static_cast<long long>(size))
        fail(pointer, "expected a position below " + std::to_string(size));
    return value.get<int>();
}

// The one list key of a reference, as a role.
int roleAt(const nlohmann::ordered_json& reference, const std::string& pointer)
{
    int found = -1;
    for (int role = 0; role < 4; ++role) {
        if (reference.contains(kListKeys[role])) {
            if (found >= 0)
                fail(pointer, "the reference names more than one port list");
            found = role;
        }
    }
    if (found < 0)
        fail(pointer, "the reference names no port list");
    return found;
}

// The pasted port a place reference names.
AddRefWrapper<Port> portAtPlace(const nlohmann::ordered_json& reference, const std::vector<AddRefWrapper<Node>>& nodes,
                                const std::string& pointer)
{
    if (!reference.is_object() || !reference.contains("node") || !reference["node"].is_array() ||
        reference["node"].empty() || reference.size() != 2)
        fail(pointer, "expected {\"node\": [POSITION, ...], LIST: POSITION}");
    const nlohmann::ordered_json& path = reference["node"];
    AddRefWrapper<Node> node = nodes[static_cast<std::size_t>(positionAt(path[0], nodes.size(), pointer + "/node/0"))];
    for (std::size_t i = 1; i < path.size(); ++i) {
        const AddRefWrapper<Compound> compound = node->getAsCompound();
        if (!compound)
            fail(pointer + "/node/" + std::to_string(i), "not a compound node");
        node = compound->nodes()[positionAt(path[i], static_cast<std::size_t>(compound->nodes().size()),
                                            pointer + "/node/" + std::to_string(i))];
    }
    const int role = roleAt(reference, pointer);
    PortList* list = listOf(*node, role);
    if (!list)
        fail(pointer, "not a compound node");
    return (*list)[positionAt(reference[kListKeys[role]], static_cast<std::size_t>(list->size()),
                              pointer + "/" + kListKeys[role])];
}

// A document rooted in a given node, so that paths resolve in its network.
class RootedAt : public Container {
public:
    explicit RootedAt(AddRefWrapper<Node> root) : m_root(std::move(root)) {}
    AddRefWrapper<Node> getRootNode() override { return m_root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

private:
    AddRefWrapper<Node> m_root;
};

AddRefWrapper<Node> topOf(Compound& compound)
{
    AddRefWrapper<Node> node = compound.getAsNode();
    while (node && node->getParentCompound())
        node = node->getParentCompound()->getAsNode();
    return node;
}

// The port outside a path reference names in the target's network, or null.
AddRefWrapper<Port> portAtPath(const nlohmann::ordered_json& reference, Container& network, const std::string& pointer)
{
    if (!reference.is_object() || !reference.contains("path") || reference.size() != 2)
        fail(pointer, "expected {\"path\": TEXT, LIST: TEXT}");
    const std::string path = textAt(reference["path"], pointer + "/path");
    const int role = roleAt(reference, pointer);
    const std::string name = textAt(reference[kListKeys[role]], pointer + "/" + kListKeys[role]);
    const AddRefWrapper<Node> node = network.findNodeFromPath(path.c_str());
    PortList* list = node ? listOf(*node, role) : nullptr;
    return list ? (*list)[name.c_str()] : AddRefWrapper<Port>();
}

nlohmann::ordered_json parseFragment(const std::string& text)
{
    // Deeper than any network file may be is refused before it is built.
    const nlohmann::ordered_json::parser_callback_t depthLimit = [](int depth, nlohmann::ordered_json::parse_event_t,
                                                            nlohmann::ordered_json&) {
        if (depth > FileFormat::kMaxJsonDepth + 2)
            throw PasteError("the text nests deeper than a fragment may");
        return true;
    };
    nlohmann::ordered_json fragment;
    try {
        fragment = nlohmann::ordered_json::parse(text, depthLimit);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        throw PasteError(std::string("the text is not JSON: ") + error.what());
    }
    if (!fragment.is_object())
        fail("", "a fragment is a JSON object");
    for (const auto& member : fragment.items()) {
        static const std::unordered_set<std::string> kKeys = {"format", "version", "nodes", "connections", "outside"};
        if (!kKeys.count(member.key()))
            fail("/" + member.key(), "no such key in a fragment");
    }
    if (!fragment.contains("format") || fragment["format"] != kFragmentName)
        fail("/format", std::string("not a fragment: the format is not \"") + kFragmentName + "\"");
    const nlohmann::ordered_json& version = fragment.value("version", nlohmann::ordered_json());
    if (!version.is_number_integer() || version.get<long long>() < 1)
        fail("/version", "expected a format version");
    if (version.get<long long>() > FileFormat::kVersion)
        fail("/version", "the fragment has format version " + std::to_string(version.get<long long>()) +
                             ", newer than this reader's " + std::to_string(FileFormat::kVersion));
    for (const char* key : {"nodes", "connections", "outside"}) {
        if (!fragment.contains(key) || !fragment[key].is_array())
            fail(std::string("/") + key, "expected an array");
    }
    return fragment;
}

// A new id for each node of `node`'s tree: the copies are other nodes.
void giveNewIds(Node& node)
{
    std::vector<Node*> pending{&node};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        current->setId(Node::createNew(nullptr, nullptr)->getIdText().data());
        if (const AddRefWrapper<Compound> compound = current->getAsCompound()) {
            for (int i = 0; i < compound->nodes().size(); ++i)
                pending.push_back(compound->nodes()[i].get());
        }
    }
}

} // namespace

std::string NetworkClipboard::copy(const std::vector<AddRefWrapper<Node>>& nodes)
{
    std::vector<AddRefWrapper<Node>> copied;
    std::unordered_set<const Node*> seen;
    for (const AddRefWrapper<Node>& node : nodes) {
        if (!node || !node->getParentCompound() ||
            (!copied.empty() && node->getParentCompound() != copied.front()->getParentCompound()))
            return "";
        if (seen.insert(node.get()).second)
            copied.push_back(node);
    }
    if (copied.empty())
        return "";

    std::string text = "{\"format\": \"";
    text += kFragmentName;
    text += "\", \"version\": " + std::to_string(FileFormat::kVersion) + ",\n\"nodes\": [\n";
    for (std::size_t k = 0; k < copied.size(); ++k) {
        std::ostringstream document;
        if (!NetworkWriter::write(copied[k], document, NetworkWriter::kCompact))
            return "";
        std::string written = document.str();
        if (!written.empty() && written.back() == '\n')
            written.pop_back();
        text += (k ? ",\n" : "") + written;
    }

    // Each copied node's own document holds the connections inside it; the
    // others are listed here, each once, from its delivering end.
    const std::unordered_map<const Port*, PortPlace> places = placePorts(copied);
    std::string connections;
    std::string outside;
    // In a fixed order: by copied node and place, then list order.
    std::vector<std::pair<const Port*, const PortPlace*>> ordered;
    for (const auto& entry : places)
        ordered.push_back({entry.first, &entry.second});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->node, a.second->role, a.second->position) <
               std::tie(b.second->node, b.second->role, b.second->position);
    });
    for (const auto& [port, place] : ordered) {
        PortList& peers = const_cast<Port*>(port)->connectedTo();
        const bool delivering = port->getPortIOType() == kPortOutput;
        for (int i = 0; i < peers.size(); ++i) {
            const Port* peer = peers[i].get();
            // Two delivering ends (or two receiving ones): a network file cannot hold it.
            if (peer->getPortIOType() == port->getPortIOType())
                return "";
            const auto inside = places.find(peer);
            if (inside != places.end()) {
                if (!delivering || inside->second.node.front() == place->node.front())
                    continue;
                connections += connections.empty() ? "" : ",\n";
                connections += "{\"from\": ";
                appendPlace(connections, *place);
                connections += ", \"to\": ";
                appendPlace(connections, inside->second);
                connections += "}";
                continue;
            }
            std::string reference;
            appendPlace(reference, *place);
            std::string path;
            if (!appendPath(path, *peer))
                continue;
            const std::string& from = delivering ? reference : path;
            const std::string& to = delivering ? path : reference;
            outside += std::string(outside.empty() ? "" : ",\n") + "{\"from\": " + from + ", \"to\": " + to + "}";
        }
    }
    text += "],\n\"connections\": [" + connections + "],\n\"outside\": [" + outside + "]}\n";
    return text;
}

StatusStr NetworkClipboard::paste(const std::string& text, const AddRefWrapper<Compound>& target,
                                  NetworkFactory& factory, std::vector<AddRefWrapper<Node>>* pasted, int flags)
{
    return paste(text, target, factory, pasted, flags, nullptr);
}

StatusStr NetworkClipboard::paste(const std::string& text, const AddRefWrapper<Compound>& target,
                                  NetworkFactory& factory, std::vector<AddRefWrapper<Node>>* pasted, int flags,
                                  PasteReport* report)
{
    if (!target)
        return StatusStr("no compound to paste into");
    std::vector<AddRefWrapper<Node>> nodes;
    std::vector<std::pair<AddRefWrapper<Port>, AddRefWrapper<Port>>> inside;
    nlohmann::ordered_json fragment;
    try {
        fragment = parseFragment(text);
        // The nodes are built apart from the network, each from its own document.
        KeepingFactory keeping(factory);
        const nlohmann::ordered_json& documents = fragment["nodes"];
        for (std::size_t k = 0; k < documents.size(); ++k) {
            std::istringstream document(documents[k].dump());
            AddRefWrapper<Node> node;
            const StatusStr read = NetworkReader::read(document, keeping, &node);
            if (!read)
                throw PasteError("/nodes/" + std::to_string(k) + read.getErrorString());
            giveNewIds(*node);
            nodes.push_back(node);
        }
        const nlohmann::ordered_json& connections = fragment["connections"];
        for (std::size_t i = 0; i < connections.size(); ++i) {
            const std::string pointer = "/connections/" + std::to_string(i);
            const nlohmann::ordered_json& connection = connections[i];
            if (!connection.is_object() || connection.size() != 2 || !connection.contains("from") ||
                !connection.contains("to"))
                fail(pointer, "expected {\"from\": PORT, \"to\": PORT}");
            inside.emplace_back(portAtPlace(connection["from"], nodes, pointer + "/from"),
                                portAtPlace(connection["to"], nodes, pointer + "/to"));
        }
    } catch (const PasteError& error) {
        return StatusStr(error.what());
    }

    // Into the target, and connected, as one change; a refusal takes all of it back.
    EditGroup group(target->getAsNode(), "Paste");
    const auto giveUp = [&group](const std::string& why) {
        return StatusStr((why + (group.cancel() ? "" : "; the target could not be put back as it was")).c_str());
    };
    NodeList& list = target->nodes();
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        nodes[k]->setName(uniqueNodeName(*target, nodes[k]->getName()).c_str());
        if (!list.add(nodes[k]))
            return giveUp("/nodes/" + std::to_string(k) + ": the target refused the node \"" +
                          TextEncoding::textOf(nodes[k]->getName()) + "\"");
    }
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (!inside[i].second->addConnection(inside[i].first))
            return giveUp("/connections/" + std::to_string(i) + ": the owner refused the connection");
    }

    PasteReport made;
    const nlohmann::ordered_json& crossing = fragment["outside"];
    RootedAt network(topOf(*target));
    for (std::size_t i = 0; i < crossing.size(); ++i) {
        const std::string pointer = "/outside/" + std::to_string(i);
        const nlohmann::ordered_json& connection = crossing[i];
        bool connected = false;
        if ((flags & kKeepOutsideConnections) && connection.is_object() && connection.contains("from") &&
            connection.contains("to")) {
            try {
                const bool fromInside = connection["from"].contains("node");
                const AddRefWrapper<Port> ours =
                    portAtPlace(connection[fromInside ? "from" : "to"], nodes, pointer + (fromInside ? "/from" : "/to"));
                const AddRefWrapper<Port> theirs =
                    portAtPath(connection[fromInside ? "to" : "from"], network, pointer + (fromInside ? "/to" : "/from"));
                connected = theirs && ours->addConnection(theirs);
            } catch (const PasteError& error) {
                return giveUp(error.what());
            }
        }
        ++(connected ? made.outsideConnectionsMade : made.outsideConnectionsDropped);
    }
    if (report)
        *report = made;
    if (pasted)
        *pasted = nodes;
    return StatusStr();
}

StatusStr NetworkClipboard::duplicate(const std::vector<AddRefWrapper<Node>>& nodes, NetworkFactory& factory,
                                      std::vector<AddRefWrapper<Node>>* duplicates)
{
    const std::string text = copy(nodes);
    if (text.empty())
        return StatusStr("nothing to duplicate: give nodes of one compound that a network file can hold");
    // The paste and the moves of the positions, as one change.
    const EditGroup group(nodes.front()->getParentCompound()->getAsNode(), "Duplicate");
    std::vector<AddRefWrapper<Node>> copies;
    const StatusStr status =
        paste(text, nodes.front()->getParentCompound(), factory, &copies, kKeepOutsideConnections, nullptr);
    if (!status)
        return status;
    for (const AddRefWrapper<Node>& copy : copies) {
        const MetadataValue* position = copy->metadata().get(Metadata::kUiPosition);
        if (!position || !position->isNumbers())
            continue;
        std::vector<double> moved = position->asNumbers();
        for (std::size_t axis = 0; axis < moved.size() && axis < 2; ++axis)
            moved[axis] += kDuplicateOffset;
        copy->metadata().set(Metadata::kUiPosition, MetadataValue::numbers(moved));
    }
    if (duplicates)
        *duplicates = copies;
    return StatusStr();
}

} // namespace Quorl
