// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkWriter.h>

#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/NetworkPlan.h"
#include "format/PortListRole.h"
#include "format/SavingFile.h"
#include "format/TextEncoding.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <filesystem>
#include <ios>
#include <ostream>
#include <string>
#include <system_error>

namespace Quorl {

namespace {

// Writes the planned network in the file's fixed layout: two spaces of indent
// a level, one key of a node a line, one port or connection a line.
class Emitter {
public:
    Emitter(const NetworkPlan& plan, std::ostream& out) : m_plan(plan), m_out(out) {}

    void writeFile(Node& root)
    {
        m_text += "{\n";
        m_text += "  \"format\": ";
        TextEncoding::appendJsonString(m_text, FileFormat::kFormatName);
        m_text += ",\n  \"version\": " + std::to_string(FileFormat::kVersion) + ",\n";
        m_text += "  \"root\": ";
        writeNode(root, 1);
        m_text += ",\n  \"connections\": [";
        const char* separator = "\n";
        for (const NetworkPlan::Connection& connection : m_plan.connections()) {
            m_text += separator;
            m_text += "    {\"from\": ";
            writePortReference(connection.from);
            m_text += ", \"to\": ";
            writePortReference(connection.to);
            m_text += '}';
            separator = ",\n";
            flushIfLarge();
        }
        m_text += m_plan.connections().empty() ? "]\n}\n" : "\n  ]\n}\n";
        flush();
    }

private:
    void indent(int level) { m_text.append(static_cast<std::size_t>(2 * level), ' '); }

    void writeKey(int level, const char* key)
    {
        indent(level);
        TextEncoding::appendJsonString(m_text, key);
        m_text += ": ";
    }

    // The node's object, opened where the text stands and closed without a newline.
    void writeNode(Node& node, int level)
    {
        m_text += "{\n";
        writeKey(level + 1, "name");
        TextEncoding::appendText(m_text, node.getName());
        m_text += ",\n";
        writeKey(level + 1, "type");
        TextEncoding::appendText(m_text, node.getNodeTypeName());
        m_text += ",\n";
        writePortList(level + 1, portListKey(PortListRole::Inputs), node.inputs());
        m_text += ",\n";
        writePortList(level + 1, portListKey(PortListRole::Outputs), node.outputs());
        if (node.isCompound()) {
            m_text += ",\n";
            writeKey(level + 1, "compound");
            writeCompound(*node.getAsCompound(), level + 1);
        }
        m_text += '\n';
        indent(level);
        m_text += '}';
        flushIfLarge();
    }

    void writeCompound(Compound& compound, int level)
    {
        m_text += "{\n";
        writePortList(level + 1, portListKey(PortListRole::InnerInputs), compound.innerInputs());
        m_text += ",\n";
        writePortList(level + 1, portListKey(PortListRole::InnerOutputs), compound.innerOutputs());
        m_text += ",\n";
        writeKey(level + 1, "nodes");
        NodeList& nodes = compound.nodes();
        m_text += '[';
        for (int i = 0; i < nodes.size(); ++i) {
            m_text += i == 0 ? "\n" : ",\n";
            indent(level + 2);
            writeNode(*nodes[i], level + 2);
        }
        if (nodes.size() > 0) {
            m_text += '\n';
            indent(level + 1);
        }
        m_text += "]\n";
        indent(level);
        m_text += '}';
    }

    void writePortList(int level, const char* key, PortList& ports)
    {
        writeKey(level, key);
        m_text += '[';
        for (int i = 0; i < ports.size(); ++i) {
            m_text += i == 0 ? "\n" : ",\n";
            indent(level + 1);
            writePort(*ports[i]);
        }
        if (ports.size() > 0) {
            m_text += '\n';
            indent(level);
        }
        m_text += ']';
    }

    void writePort(Port& port)
    {
        m_text += "{\"name\": ";
        TextEncoding::appendText(m_text, port.getName());
        m_text += ", \"dataType\": ";
        const AddRefWrapper<PortDataType> type = port.getDataType();
        if (type)
            TextEncoding::appendText(m_text, type->getName());
        else
            m_text += "null";
        m_text += ", \"default\": ";
        TextEncoding::appendText(m_text, port.getPortDefaultValue());
        m_text += port.isPortHidden() ? ", \"hidden\": true}" : ", \"hidden\": false}";
    }

    void writePortReference(const Port* port)
    {
        const NetworkPlan::PortEntry& entry = m_plan.portEntry(port);
        m_text += "{\"node\": [";
        const char* separator = "";
        for (const int position : m_plan.nodePositions(entry.node)) {
            m_text += separator + std::to_string(position);
            separator = ", ";
        }
        m_text += "], ";
        TextEncoding::appendJsonString(m_text, portReferenceKey(entry.role));
        m_text += ": " + std::to_string(entry.position) + '}';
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
    if (!root)
        return StatusStr("no root node to save");
    try {
        const NetworkPlan plan(root);
        Emitter(plan, out).writeFile(*root);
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

StatusStr NetworkWriter::writeFile(const AddRefWrapper<Node>& root, const char* path)
{
    if (!path)
        return StatusStr("no file name to save to");
    const std::string target = path;
    SavingFile saving(fileToReplace(target));
    if (!saving.failure().empty())
        return StatusStr((target + ": " + saving.failure()).c_str());
    const StatusStr written = write(root, saving.stream());
    const std::string failure = !written ? std::string(written.getErrorString()) : saving.replaceTarget();
    if (!failure.empty())
        return StatusStr((target + ": " + failure).c_str());
    return StatusStr();
}

} // namespace Quorl
