// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkWriter.h>

#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/Fragment.h"
#include "format/MetadataJson.h"
#include "format/NetworkPlan.h"
#include "format/OutputBuffer.h"
#include "format/PortListRole.h"
#include "format/SavingFile.h"
#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ios>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// Writes the planned network in one of the file's two fixed layouts. Indented:
// two spaces of indent a level (up to a fixed depth), a node's id on the line
// that opens it and each other key of a node on a line of its own, each port
// list and each connection run on one line. Compact: no spaces or line breaks
// but the final one. Keys whose value is their default are left out.
class Emitter {
public:
    Emitter(const NetworkPlan& plan, std::ostream& out, NetworkWriter::Layout layout)
        : m_plan(plan),
          m_indented(layout == NetworkWriter::kIndented),
          m_text(out)
    {
    }

    void writeFile(Node& root)
    {
        writeOpening(FileFormat::kFormatName);
        beginMember(1, "root");
        writeNode(root, 1);
        if (!m_plan.connections().empty()) {
            m_text += ',';
            beginMember(1, "connections");
            writeConnections();
        }
        lineBreak(0);
        m_text += "}\n";
        m_text.flush();
    }

    // The planned nodes as a fragment: the nodes without their ids (copies
    // are other nodes), the connections among them as a file lists them, and
    // those with the rest of the network by the path of the other end.
    void writeFragment(const std::vector<AddRefWrapper<Node>>& nodes)
    {
        m_ids = false;
        writeOpening(FileFormat::kFragmentFormatName);
        beginMember(1, "nodes");
        m_text += '[';
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (k > 0)
                m_text += ',';
            lineBreak(2);
            writeNode(*nodes[k], 2);
        }
        lineBreak(1);
        m_text += ']';
        if (!m_plan.connections().empty()) {
            m_text += ',';
            beginMember(1, "connections");
            writeConnections();
        }
        if (!m_plan.outsideConnections().empty()) {
            m_text += ',';
            beginMember(1, "outside");
            writeOutsideConnections();
        }
        lineBreak(0);
        m_text += "}\n";
        m_text.flush();
    }

private:
    // The top-level object's "format" and "version", and the comma after them.
    void writeOpening(const char* format)
    {
        m_text += '{';
        beginMember(1, "format");
        TextEncoding::appendText(m_text, format);
        m_text += ',';
        beginMember(1, "version");
        appendNumber(FileFormat::kVersion);
        m_text += ',';
    }

    // A line break and the indent of `level`, in the indented layout only.
    // Indents stop growing at kDeepestIndent: with an indent for every level,
    // a file of nodes nested 100,000 deep would grow with the square of its depth.
    void lineBreak(int level)
    {
        if (!m_indented)
            return;
        m_text += '\n';
        m_text.append(static_cast<std::size_t>(2 * std::min(level, kDeepestIndent)), ' ');
    }

    // Three levels a node level, so nodes nested ten deep are still indented.
    static constexpr int kDeepestIndent = 32;

    void separator() { m_text += m_indented ? ", " : ","; }

    void appendKey(const char* key)
    {
        m_text += '"';
        m_text += key;
        m_text += m_indented ? "\": " : "\":";
    }

    // A key on a line of its own at `level`.
    void beginMember(int level, const char* key)
    {
        lineBreak(level);
        appendKey(key);
    }

    void appendNumber(long long number)
    {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        m_text.append(digits, static_cast<std::size_t>(written.ptr - digits));
    }

    // A member of the object being written at `level`, after its earlier ones.
    void nextMember(int level, const char* key, bool& first)
    {
        if (!first)
            m_text += ',';
        first = false;
        beginMember(level, key);
    }

    // The object of `root` and of every node inside it, opened where the text
    // stands and closed without a line break. The compound nodes being written
    // are kept on a stack of their own, so any depth of nesting is written.
    void writeNode(Node& root, int level)
    {
        std::vector<OpenCompound> open;
        openNode(root, level, open);
        while (!open.empty()) {
            OpenCompound& top = open.back();
            NodeList& nodes = top.compound->nodes();
            if (top.next == nodes.size()) {
                closeCompound(top);
                open.pop_back();
                continue;
            }
            const int position = top.next++;
            if (position > 0)
                m_text += ',';
            const int childLevel = top.level + 3;
            lineBreak(childLevel);
            openNode(*nodes[position], childLevel, open);
        }
    }

    // A compound node whose nodes are being written: the node's object stands
    // at `level`, its compound's at `level + 1`.
    struct OpenCompound {
        Compound* compound;
        int level;
        bool first; // no member of the compound's object written yet
        int next;   // position of the next node to write
    };

    // Writes the node's object up to its compound; a compound node's object
    // stays open, with its compound's, on `open`, and any other is closed.
    void openNode(Node& node, int level, std::vector<OpenCompound>& open)
    {
        m_text += '{';
        bool first = true;
        if (m_ids) {
            appendKey("id");
            m_text += '"';
            m_text.append(node.getIdText().data(), Node::kIdLength);
            m_text += '"';
            first = false;
        }
        nextMember(level + 1, "name", first);
        TextEncoding::appendText(m_text, node.getName());
        const char* type = node.getNodeTypeName();
        if (type && *type) {
            nextMember(level + 1, "type", first);
            TextEncoding::appendText(m_text, type);
        }
        writeMetadata(level + 1, std::as_const(node).metadata(), first);
        writePortList(level + 1, PortListRole::Inputs, node.inputs(), first);
        writePortList(level + 1, PortListRole::Outputs, node.outputs(), first);
        if (!node.isCompound()) {
            closeNode(level);
            return;
        }
        nextMember(level + 1, "compound", first);
        Compound& compound = *node.getAsCompound();
        const int compoundLevel = level + 1;
        m_text += '{';
        bool compoundFirst = true;
        writeMetadata(compoundLevel + 1, std::as_const(compound).metadata(), compoundFirst);
        writePortList(compoundLevel + 1, PortListRole::InnerInputs, compound.innerInputs(), compoundFirst);
        writePortList(compoundLevel + 1, PortListRole::InnerOutputs, compound.innerOutputs(), compoundFirst);
        if (compound.nodes().size() > 0) {
            nextMember(compoundLevel + 1, "nodes", compoundFirst);
            m_text += '[';
        }
        open.push_back({&compound, level, compoundFirst, 0});
    }

    // Closes the node list, the compound and the compound node's object.
    void closeCompound(const OpenCompound& compound)
    {
        const int compoundLevel = compound.level + 1;
        if (compound.compound->nodes().size() > 0) {
            lineBreak(compoundLevel + 1);
            m_text += ']';
        }
        if (!compound.first)
            lineBreak(compoundLevel);
        m_text += '}';
        closeNode(compound.level);
    }

    void closeNode(int level)
    {
        lineBreak(level);
        m_text += '}';
    }

    // The metadata as a member of the object being written, on one line; nothing when empty.
    void writeMetadata(int level, const Metadata& metadata, bool& first)
    {
        if (metadata.size() == 0)
            return;
        nextMember(level, "metadata", first);
        appendMetadata(metadata);
    }

    // The list as a member of the object being written; nothing for an empty list.
    void writePortList(int level, PortListRole role, PortList& ports, bool& first)
    {
        if (ports.size() == 0)
            return;
        nextMember(level, listMemberKey(role), first);
        m_text += '[';
        for (int i = 0; i < ports.size(); ++i) {
            if (i > 0)
                separator();
            writePort(*ports[i]);
        }
        m_text += ']';
    }

    // [name, data type] and, when the port has any, an object of the rest.
    void writePort(Port& port)
    {
        m_text += '[';
        TextEncoding::appendText(m_text, port.getName());
        separator();
        const AddRefWrapper<PortDataType> type = port.getDataType();
        if (type)
            TextEncoding::appendText(m_text, type->getName());
        else
            m_text += "null";
        const char* value = port.getPortDefaultValue();
        const bool hasDefault = value && *value;
        const Metadata& metadata = std::as_const(port).metadata();
        if (hasDefault || port.isPortHidden() || metadata.size() > 0) {
            separator();
            m_text += '{';
            bool first = true;
            const auto member = [&](const char* key) {
                if (!first)
                    separator();
                first = false;
                appendKey(key);
            };
            if (hasDefault) {
                member("default");
                TextEncoding::appendText(m_text, value);
            }
            if (port.isPortHidden()) {
                member("hidden");
                m_text += "true";
            }
            if (metadata.size() > 0) {
                member("metadata");
                appendMetadata(metadata);
            }
            m_text += '}';
        }
        m_text += ']';
    }

    // One line per run of connections from one delivering port: its number,
    // then the numbers of the ports it feeds, in the order they are made.
    void writeConnections()
    {
        m_text += '[';
        const std::vector<NetworkPlan::Connection>& connections = m_plan.connections();
        for (std::size_t i = 0; i < connections.size();) {
            if (i > 0)
                m_text += ',';
            lineBreak(2);
            m_text += '[';
            const Port* from = connections[i].from;
            appendNumber(connections[i].fromNumber);
            for (; i < connections.size() && connections[i].from == from; ++i) {
                separator();
                appendNumber(connections[i].toNumber);
            }
            m_text += ']';
        }
        lineBreak(1);
        m_text += ']';
    }

    // One line per connection with a port outside the fragment: the number
    // of its own end, then {"path": NODE PATH, LIST: PORT NAME} of the other.
    void writeOutsideConnections()
    {
        m_text += '[';
        const std::vector<NetworkPlan::OutsideConnection>& connections = m_plan.outsideConnections();
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (i > 0)
                m_text += ',';
            lineBreak(2);
            m_text += '[';
            appendNumber(connections[i].number);
            separator();
            const Port& port = *connections[i].outside;
            const bool delivering = port.getPortIOType() == kPortOutput;
            const PortListRole role = port.isCompoundInternalPort()
                                          ? (delivering ? PortListRole::InnerInputs : PortListRole::InnerOutputs)
                                          : (delivering ? PortListRole::Outputs : PortListRole::Inputs);
            m_text += '{';
            appendKey("path");
            TextEncoding::appendText(m_text, port.getParentNode()->getFullPathName().getName());
            separator();
            appendKey(portReferenceKey(role));
            TextEncoding::appendText(m_text, port.getName());
            m_text += "}]";
        }
        lineBreak(1);
        m_text += ']';
    }

    // Metadata is rare: written through a text of its own.
    void appendMetadata(const Metadata& metadata)
    {
        std::string json;
        MetadataJson::append(json, metadata, m_indented);
        m_text += json;
    }

    const NetworkPlan& m_plan;
    const bool m_indented;
    bool m_ids = true; ///< nodes are written with their ids
    OutputBuffer m_text;
};

// The file a save replaces: through a symbolic link, the file it names, so that
// the link stays and what it points to is saved, as writing in place would do.
// A link that names no file is replaced itself.
std::filesystem::path fileToReplace(const std::string& path)
{
    std::error_code error;
    // The error_code overload answers false on failure, so a missing or unreadable path is
    // returned as given instead of throwing.
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path named = std::filesystem::canonical(path, error);
    // canonical fails for a link whose target does not exist, and the link's own path is then
    // used.
    return error ? std::filesystem::path(path) : named;
}

} // namespace

StatusStr NetworkWriter::write(const AddRefWrapper<Node>& root, std::ostream& out)
{
    return write(root, out, kIndented);
}

StatusStr NetworkWriter::write(const AddRefWrapper<Node>& root, std::ostream& out, Layout layout)
{
    if (!root)
        return StatusStr("no root node to save");
    try {
        const NetworkPlan plan(root);
        Emitter(plan, out, layout).writeFile(*root);
        out.flush();
    } catch (const FormatError& error) {
        return StatusStr(("cannot save the network: " + std::string(error.what())).c_str());
    } catch (const std::ios_base::failure& error) {
        // A stream that reports its failures by exception.
        return StatusStr(("the network could not be written to the stream: " + std::string(error.what())).c_str());
    }
    if (!out)
        return StatusStr("the network could not be written to the stream");
    return StatusStr();
}

std::string writeFragment(const std::vector<AddRefWrapper<Node>>& nodes)
{
    const NetworkPlan plan(nodes);
    std::ostringstream text;
    Emitter(plan, text, NetworkWriter::kCompact).writeFragment(nodes);
    return text.str();
}

StatusStr NetworkWriter::writeFile(const AddRefWrapper<Node>& root, const char* path)
{
    return writeFile(root, path, kIndented);
}

StatusStr NetworkWriter::writeFile(const AddRefWrapper<Node>& root, const char* path, Layout layout)
{
    if (!path)
        return StatusStr("no file name to save to");
    const std::string target = path;
    SavingFile saving(fileToReplace(target));
    if (!saving.failure().empty())
        return StatusStr((target + ": " + saving.failure()).c_str());
    const StatusStr written = write(root, saving.stream(), layout);
    const std::string failure = !written ? std::string(written.getErrorString()) : saving.replaceTarget();
    if (!failure.empty())
        return StatusStr((target + ": " + failure).c_str());
    return StatusStr();
}

} // namespace Quorl
