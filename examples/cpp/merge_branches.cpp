// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Two people edit copies of one saved network; the example lists what each
// changed, merges both edits into one network, and shows a conflict.
//
//   quorl-example-merge_branches

#include <quorl/Metadata.h>
#include <quorl/NetworkDiff.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Quorl.h>

#include <cstdio>
#include <sstream>
#include <string>

using namespace Quorl;

namespace {

// Noise feeds Blur; the nodes get fixed ids so that the example prints the
// same every run (new nodes get random ones, which a host keeps).
std::string savedBase()
{
    const AddRefWrapper<PortDataType> color = PortDataType::createNew("color");
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    root->setId("00000000-0000-4000-8000-000000000000");
    const char* names[] = {"Noise", "Blur", "Grade"};
    for (int i = 0; i < 3; ++i) {
        const AddRefWrapper<Node> node = Node::createNew(nullptr, names[i]);
        node->setId(("00000000-0000-4000-8000-00000000000" + std::to_string(i + 1)).c_str());
        node->inputs().addPort("in", color);
        node->outputs().addPort("out", color);
        top->nodes().add(node);
    }
    top->nodes()["Noise"]->outputs()["out"]->addConnection(top->nodes()["Blur"]->inputs()["in"]);
    std::ostringstream file;
    NetworkWriter::write(root, file);
    return file.str();
}

// Each version is read from the same file, as each person's checkout would be.
AddRefWrapper<Node> load(const std::string& file, NetworkFactory& factory)
{
    std::istringstream text(file);
    AddRefWrapper<Node> root;
    const StatusStr loaded = NetworkReader::read(text, factory, &root);
    if (!loaded)
        std::fprintf(stderr, "cannot load: %s\n", loaded.getErrorString());
    return root;
}

void printChanges(const char* who, const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& version)
{
    NetworkDiff diff;
    if (const StatusStr compared = NetworkDiff::compare(base, version, &diff); !compared) {
        std::fprintf(stderr, "cannot compare: %s\n", compared.getErrorString());
        return;
    }
    std::printf("%s changed:\n%s", who, diff.describe().c_str());
}

// Merges the two versions of `base` into `merge`; false, saying why, when the merge fails.
bool mergeInto(NetworkMerge& merge, const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours,
               const AddRefWrapper<Node>& theirs, NetworkFactory& factory)
{
    if (const StatusStr merged = NetworkMerge::merge(base, ours, theirs, factory, NetworkMerge::kRefuseLoops, &merge);
        !merged) {
        std::fprintf(stderr, "cannot merge: %s\n", merged.getErrorString());
        return false;
    }
    return true;
}

} // namespace

int main()
{
    const std::string file = savedBase();
    NetworkFactory factory(nullptr);
    const AddRefWrapper<Node> base = load(file, factory);
    const AddRefWrapper<Node> ours = load(file, factory);
    const AddRefWrapper<Node> theirs = load(file, factory);
    if (!base || !ours || !theirs)
        return 1;

    // Ours renames Blur; theirs feeds Grade from Blur and places Grade.
    ours->getAsCompound()->nodes()["Blur"]->setName("Soften");
    const AddRefWrapper<Compound> theirTop = theirs->getAsCompound();
    const AddRefWrapper<Node> theirBlur = theirTop->nodes()["Blur"];
    const AddRefWrapper<Node> theirGrade = theirTop->nodes()["Grade"];
    theirBlur->outputs()["out"]->addConnection(theirGrade->inputs()["in"]);
    theirGrade->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({240, 80}));
    printChanges("ours", base, ours);
    printChanges("theirs", base, theirs);

    NetworkMerge merge;
    if (!mergeInto(merge, base, ours, theirs, factory))
        return 1;
    std::printf("the merge is %s\n", merge.isClean() ? "clean" : "in conflict");
    printChanges("the merge", base, merge.getRoot());

    // Theirs renames Blur too, differently: the merge keeps ours' name and says so.
    theirBlur->setName("Smooth");
    if (!mergeInto(merge, base, ours, theirs, factory))
        return 1;
    std::printf("%s", merge.describeConflicts().c_str());
    return 0;
}
