// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// quorl-diff: lists the differences between two network files, matched by
// node id, one change a line or as JSON. Exit status as diff(1): 0 when the
// networks are the same, 1 when they differ, 2 on trouble.
//
// With --git it serves as git's external diff driver: git passes the path
// and, for each side, a file, its hash and its mode.

#include "SharedNodes.h"

#include <quorl/NetworkDiff.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/Node.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

const char* const kUsage = "usage: quorl-diff [--json] OLD NEW\n"
                           "       quorl-diff --git PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n";

// git names a missing side so.
bool isNoFile(const char* path)
{
    return std::strcmp(path, "/dev/null") == 0;
}

bool load(const char* path, Quorl::AddRefWrapper<Quorl::Node>* root)
{
    Quorl::NetworkFactory factory(nullptr);
    const Quorl::StatusStr status = Quorl::NetworkReader::readFile(path, factory, root);
    if (!status) {
        std::fprintf(stderr, "quorl-diff: %s\n", status.getErrorString());
        return false;
    }
    return true;
}

int compare(const char* oldPath, const char* newPath, bool json)
{
    Quorl::AddRefWrapper<Quorl::Node> before;
    Quorl::AddRefWrapper<Quorl::Node> after;
    if (!load(oldPath, &before) || !load(newPath, &after))
        return kTrouble;
    Quorl::NetworkDiff diff;
    const Quorl::StatusStr status = Quorl::NetworkDiff::compare(before, after, &diff);
    if (!status) {
        std::fprintf(stderr, "quorl-diff: %s\n", status.getErrorString());
        return kTrouble;
    }
    if (shareNoNode(before, after))
        std::fprintf(stderr, "quorl-diff: %s\n", kNoSharedNodeHint);
    const std::string text = json ? diff.toJson() : diff.describe();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return diff.isEmpty() ? kSame : kDifferent;
}

// git's external diff: a header naming the path, then the changes. A file
// added or deleted as a whole is said so. Differences are no failure here,
// since git stops at a driver that exits with anything but 0.
int gitDiff(char** args)
{
    const char* path = args[0];
    const char* oldFile = args[1];
    const char* newFile = args[4];
    std::printf("quorl-diff a/%s b/%s\n", path, path);
    if (isNoFile(oldFile) || isNoFile(newFile)) {
        std::printf("%s network file %s\n", isNoFile(oldFile) ? "added" : "removed", path);
        return kSame;
    }
    const int result = compare(oldFile, newFile, false);
    return result == kTrouble ? kTrouble : kSame;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 9 && std::strcmp(argv[1], "--git") == 0)
        return gitDiff(argv + 2);
    bool json = false;
    const char* paths[2] = {nullptr, nullptr};
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0 && !json) {
            json = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return kSame;
        } else if (count < 2 && (argv[i][0] != '-' || argv[i][1] == '\0')) {
            paths[count++] = argv[i];
        } else {
            count = 3;
        }
    }
    if (count != 2) {
        std::fputs(kUsage, stderr);
        return kTrouble;
    }
    const int result = compare(paths[0], paths[1], json);
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quorl-diff: cannot write the changes\n");
        return kTrouble;
    }
    return result;
}
