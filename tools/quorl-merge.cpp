// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// quorl-merge: merges two network files that descend from a common base, by
// node id. Conflicts are listed one a line; the merged file then holds ours'
// side of each, as `git merge-file --ours` does, unless --strict asks for
// nothing to be written. Without -o the result replaces OURS, so that
// `quorl-merge %O %A %B` serves as a git merge driver. Exit status: 0 for a
// clean merge, 1 with conflicts, 2 on trouble.

#include "SharedNodes.h"

#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kClean = 0;
constexpr int kConflicts = 1;
constexpr int kTrouble = 2;

const char* const kUsage = "usage: quorl-merge BASE OURS THEIRS [-o OUT] [--strict] [--allow-loops]\n";

struct Options {
    const char* files[3] = {nullptr, nullptr, nullptr};
    const char* out = nullptr;
    bool strict = false;
    bool allowLoops = false;
};

bool parse(int argc, char** argv, Options* options)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-o") == 0 && i + 1 < argc && !options->out)
            options->out = argv[++i];
        else if (std::strcmp(arg, "--strict") == 0)
            options->strict = true;
        else if (std::strcmp(arg, "--allow-loops") == 0)
            options->allowLoops = true;
        else if (count < 3 && (arg[0] != '-' || arg[1] == '\0'))
            options->files[count++] = arg;
        else
            return false;
    }
    return count == 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kClean;
    }
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return kTrouble;
    }
    Quorl::NetworkFactory factory(nullptr);
    Quorl::AddRefWrapper<Quorl::Node> roots[3];
    for (int i = 0; i < 3; ++i) {
        const Quorl::StatusStr read = Quorl::NetworkReader::readFile(options.files[i], factory, &roots[i]);
        if (!read) {
            std::fprintf(stderr, "quorl-merge: %s\n", read.getErrorString());
            return kTrouble;
        }
    }
    if (shareNoNode(roots[0], roots[1]) || shareNoNode(roots[0], roots[2]))
        std::fprintf(stderr, "quorl-merge: %s\n", kNoSharedNodeHint);
    Quorl::NetworkMerge merge;
    const int flags = options.allowLoops ? 0 : Quorl::NetworkMerge::kRefuseLoops;
    const Quorl::StatusStr merged = Quorl::NetworkMerge::merge(roots[0], roots[1], roots[2], factory, flags, &merge);
    if (!merged) {
        std::fprintf(stderr, "quorl-merge: %s\n", merged.getErrorString());
        return kTrouble;
    }
    const std::string conflicts = merge.describeConflicts();
    std::fwrite(conflicts.data(), 1, conflicts.size(), stdout);
    if (merge.isClean() || !options.strict) {
        const char* out = options.out ? options.out : options.files[1];
        const Quorl::StatusStr written = Quorl::NetworkWriter::writeFile(merge.getRoot(), out);
        if (!written) {
            std::fprintf(stderr, "quorl-merge: %s\n", written.getErrorString());
            return kTrouble;
        }
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quorl-merge: cannot write the conflicts\n");
        return kTrouble;
    }
    return merge.isClean() ? kClean : kConflicts;
}
