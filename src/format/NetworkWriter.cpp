// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkWriter.h>

#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/Fragment.h"
#include "format/MetadataJson.h"
#include "format/NetworkPlan.h"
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
// two spaces of indent a level, a node's id on the line that opens it and each
// other key of a node on a line of its own, each port list and each connection
// run on one line. Compact: no spaces or line breaks but the final one. Keys
// whose value is their default are left out.
class Emitter {
public:
    Emitter(const NetworkPlan& plan, std::ostream& out, NetworkWriter::Layout layout)
        : m_plan(plan),
          m_out(out),
          m_indented(layout == NetworkWriter::kIndented)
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
        flush();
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
        flush();
    }

private:
    // The top-level object's "format" and "version", and the comma after them.
    void writeOpening(const char* format)
    {
        m_text += '{';
        beginMember(1, "format");
        TextEncoding::appendJsonString(m_text, format);
        m_text += ',';
        beginMember(1, "version");
        appendNumber(FileFormat::kVersion);
        m_text += ',';
    }

    // A line break and the indent of `level`, in the indented layout only.
    void lineBreak(int level)
    {
        if (!m_indented)
            return;
        m_text += '\n';
        m_text.append(static_cast<std::size_t>(2 * level), ' ');
    }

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
        m_text.append(digits, written.ptr);
    }

    // A member of the object being written at `level`, after its earlier ones.
    void nextMember(int level, const char* key, bool& first)
    {
        if (!first)
            m_text += ',';
        first = false;
        beginMember(level, key);
    }

    // The node's object, opened where the text stands and closed without a line break.
    void writeNode(Node& node, int level)
    {
        m_text += '{';
        bool first = true;
        if (m_ids) {
            appendKey("id");
            m_text += '"';
            m_text += node.getIdText().data();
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
        if (node.isCompound()) {
            nextMember(level + 1, "compound", first);
            writeCompound(*node.getAsCompound(), level + 1);
        }
        lineBreak(level);
        m_text += '}';
        flushIfLarge();
    }

    void writeCompound(Compound& compound, int level)
    {
        m_text += '{';
        bool first = true;
        writeMetadata(level + 1, std::as_const(compound).metadata(), first);
        writePortList(level + 1, PortListRole::InnerInputs, compound.innerInputs(), first);
        writePortList(level + 1, PortListRole::InnerOutputs, compound.innerOutputs(), first);
        NodeList& nodes = compound.nodes();
        if (nodes.size() > 0) {
            nextMember(level + 1, "nodes", first);
            m_text += '[';
            for (int i = 0; i < nodes.size(); ++i) {
                if (i > 0)
                    m_text += ',';
                lineBreak(level + 2);
                writeNode(*nodes[i], level + 2);
            }
            lineBreak(level + 1);
            m_text += ']';
        }
        if (!first)
            lineBreak(level);
        m_text += '}';
    }

    // The metadata as a member of the object being written, on one line; nothing when empty.
    void writeMetadata(int level, const Metadata& metadata, bool& first)
    {
        if (metadata.size() == 0)
            return;
        nextMember(level, "metadata", first);
        MetadataJson::append(m_text, metadata, m_indented);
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
                MetadataJson::append(m_text, metadata, m_indented);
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
            flushIfLarge();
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
            flushIfLarge();
        }
        lineBreak(1);
        m_text += ']';
    }

    void flushIfLarge()
    {
        if (m_text.size() >= 1 << 16)
            flush();
    }

    void flush()
    {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    const NetworkPlan& m_plan;
    std::ostream& m_out;
    const bool m_indented;
    bool m_ids = true; ///< nodes are written with their ids
    std::string m_text;
};

// The file a save replaces: through a symbolic link, the file it names, so that
// the link stays and what it points to is saved, as writing in place would do.
// A link that names no file is replaced itself.
std::filesystem::path fileToReplace(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path named = std::filesystem::canonical(path, error);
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
