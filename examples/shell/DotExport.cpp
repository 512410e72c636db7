// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DotExport.h"

#include "PathLookup.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <ostream>
#include <string>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

// A quoted DOT identifier or label. Backslashes are doubled so that a name
// ending in one cannot escape the closing quote.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

// Text inside a record label, where braces, bars and angle brackets are structure.
std::string recordText(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (std::string("{}|<>\"\\ ").find(c) != std::string::npos)
            result += '\\';
        result += c;
    }
    return result;
}

// The fields "<i0> a|<i1> b" of a port list, each named by its kind and position.
std::string portFields(const Quorl::PortList& ports, char kind)
{
    std::string fields;
    for (int i = 0; i < ports.size(); ++i)
        fields += (i ? "|<" : "<") + std::string(1, kind) + std::to_string(i) + "> " + recordText(ports[i]->getName());
    return fields;
}

// The records of a compound's two port lists, and the placeholder of an empty
// compound. Spaces cannot occur in node names, so these identifiers never
// clash with a node's path.
std::string inputsRecord(Quorl::Node& owner)
{
    return pathOf(owner) + " inputs";
}

std::string outputsRecord(Quorl::Node& owner)
{
    return pathOf(owner) + " outputs";
}

std::string emptyPlaceholder(Quorl::Node& owner)
{
    return pathOf(owner) + " empty";
}

bool isEmpty(Quorl::Compound& compound)
{
    return compound.nodes().size() == 0 && compound.innerInputs().size() == 0 && compound.innerOutputs().size() == 0;
}

class DotWriter {
public:
    explicit DotWriter(std::ostream& out) : m_out(out) {}

    void writeGraph(Quorl::Node& root)
    {
        m_out << "digraph quorl {\n"
              << "    graph [rankdir=LR, fontname=\"Helvetica\"];\n"
              << "    node [shape=record, fontname=\"Helvetica\", fontsize=10];\n";
        writeCompoundBody(root, "    ");
        m_out << m_edges << "}\n";
    }

private:
    void writeCompoundBody(Quorl::Node& owner, const std::string& indent)
    {
        AddRefWrapper<Quorl::Compound> compound = owner.getAsCompound();
        writePortRecord(inputsRecord(owner), "inputs", compound->innerInputs(), indent);
        writePortRecord(outputsRecord(owner), "outputs", compound->innerOutputs(), indent);
        addEdgesInto(compound->innerOutputs());
        Quorl::NodeList& nodes = compound->nodes();
        for (int i = 0; i < nodes.size(); ++i) {
            AddRefWrapper<Quorl::Node> node = nodes[i];
            if (node->isCompound())
                writeCluster(*node, indent);
            else
                writeNode(*node, indent);
            addEdgesInto(node->inputs());
        }
    }

    // A column of compound ports under a title, shaded to set it apart from
    // the nodes; connections enter and leave each port's field sideways.
    void writePortRecord(const std::string& id, const char* title, const Quorl::PortList& ports,
                         const std::string& indent)
    {
        if (ports.size() > 0)
            m_out << indent << quoted(id) << " [style=filled, fillcolor=\"#e8e8e8\", label=\"" << title << "|"
                  << portFields(ports, 'p') << "\"];\n";
    }

    void writeCluster(Quorl::Node& node, const std::string& indent)
    {
        m_out << indent << "subgraph " << quoted("cluster_" + pathOf(node)) << " {\n"
              << indent << "    label=" << quoted(node.getName()) << ";\n";
        writeCompoundBody(node, indent + "    ");
        // Graphviz draws no cluster without a node, so an empty compound gets
        // a placeholder rather than vanish from the picture.
        if (isEmpty(*node.getAsCompound()))
            m_out << indent << "    " << quoted(emptyPlaceholder(node)) << " [shape=plaintext, label=\"(empty)\"];\n";
        m_out << indent << "}\n";
    }

    void writeNode(Quorl::Node& node, const std::string& indent)
    {
        std::string title = recordText(node.getName());
        if (*node.getNodeTypeName())
            title += "\\n" + recordText(node.getNodeTypeName());
        std::string label = title;
        if (node.inputs().size() > 0)
            label = "{" + portFields(node.inputs(), 'i') + "}|" + label;
        if (node.outputs().size() > 0)
            label += "|{" + portFields(node.outputs(), 'o') + "}";
        m_out << indent << quoted(pathOf(node)) << " [label=\"{" << label << "}\"];\n";
    }

    // Every connection has exactly one receiving end, so listing the sources
    // of every receiving port gives each connection once.
    void addEdgesInto(Quorl::PortList& sinks)
    {
        for (int i = 0; i < sinks.size(); ++i) {
            Quorl::PortList& sources = sinks[i]->connectedTo();
            for (int j = 0; j < sources.size(); ++j)
                m_edges += "    " + endpoint(sources[j]) + ":e -> " + endpoint(sinks[i]) + ":w;\n";
        }
    }

    // The record field that stands for `port`.
    static std::string endpoint(const AddRefWrapper<Quorl::Port>& port)
    {
        AddRefWrapper<Quorl::Node> node = port->getParentNode();
        if (!node->isCompound()) {
            bool input = port->getPortIOType() == Quorl::kPortInput;
            Quorl::PortList& list = input ? node->inputs() : node->outputs();
            return quoted(pathOf(*node)) + ":" + (input ? "i" : "o") + std::to_string(list.findPort(port));
        }
        // A compound's inner input sends inside what its node's input receives.
        bool inner = port->isCompoundInternalPort();
        bool inputSide = (port->getPortIOType() == Quorl::kPortInput) != inner;
        AddRefWrapper<Quorl::Compound> compound = node->getAsCompound();
        Quorl::PortList& list = inner ? (inputSide ? compound->innerInputs() : compound->innerOutputs())
                                      : (inputSide ? node->inputs() : node->outputs());
        std::string record = inputSide ? inputsRecord(*node) : outputsRecord(*node);
        return quoted(record) + ":p" + std::to_string(list.findPort(port));
    }

    std::ostream& m_out;
    std::string m_edges;
};

} // namespace

void writeDot(Quorl::Container& document, std::ostream& out)
{
    DotWriter(out).writeGraph(*document.getRootNode());
}

} // namespace QuorlShell
