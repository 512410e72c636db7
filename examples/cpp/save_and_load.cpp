// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Saves a small network to a file, loads it back, and shows that the copy saves
// to the same bytes; then shows what a failed load reports.
//
//   quorl-example-save_and_load [FILE]    (default: network.json)

#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Quorl.h>

#include <cstdio>
#include <sstream>
#include <string>

using namespace Quorl;

namespace {

AddRefWrapper<Node> makeNetwork()
{
    const AddRefWrapper<PortDataType> real = PortDataType::createNew("float");
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    const AddRefWrapper<Node> constant = Node::createNew(nullptr, "Half");
    const AddRefWrapper<Port> value = constant->outputs().addPort("value", real);
    value->setPortDefaultValue("0.5");
    const AddRefWrapper<Node> scale = Node::createNew(nullptr, "Scale");
    const AddRefWrapper<Port> factor = scale->inputs().addPort("factor", real);
    top->nodes().add(constant);
    top->nodes().add(scale);
    value->addConnection(factor);
    return root;
}

std::string savedText(const AddRefWrapper<Node>& root)
{
    std::ostringstream text;
    NetworkWriter::write(root, text);
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "network.json";
    const AddRefWrapper<Node> original = makeNetwork();
    if (const StatusStr saved = NetworkWriter::writeFile(original, path); !saved) {
        std::fprintf(stderr, "cannot save: %s\n", saved.getErrorString());
        return 1;
    }

    // Plain library objects; a host passes its document and its own factory.
    NetworkFactory factory(nullptr);
    AddRefWrapper<Node> copy;
    if (const StatusStr loaded = NetworkReader::readFile(path, factory, &copy); !loaded) {
        std::fprintf(stderr, "cannot load: %s\n", loaded.getErrorString());
        return 1;
    }
    const AddRefWrapper<Compound> top = copy->getAsCompound();
    std::printf("loaded %s with %d nodes\n", copy->getName(), top->nodes().size());
    const AddRefWrapper<Port> factor = top->nodes()["Scale"]->inputs()["factor"];
    std::printf("%s is fed by %s\n", factor->getFullPathName().getName(),
                factor->connectedTo()[0]->getFullPathName().getName());
    std::printf("the copy saves to the same bytes: %s\n", savedText(copy) == savedText(original) ? "yes" : "no");

    // A failed load names what went wrong and hands back no network.
    std::istringstream broken(R"({"format": "quorl-network", "version": 1})");
    AddRefWrapper<Node> nothing;
    const StatusStr failed = NetworkReader::read(broken, factory, &nothing);
    std::printf("a broken file: %s\n", failed.getErrorString());
    return nothing ? 1 : 0;
}
