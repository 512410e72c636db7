// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NodeLibrary.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A full tree of `depth` levels below the root with `fanOut` children each.
void grow(Quorl::NodeLibrary& library, int fanOut, int depth, const std::string& prefix)
{
    if (depth == 0)
        return;
    for (int i = 0; i < fanOut; ++i) {
        const std::string name = prefix + "." + std::to_string(i);
        Quorl::AddRefWrapper<Quorl::NodeLibrary> child = Quorl::NodeLibrary::createNew(name.c_str());
        grow(*child, fanOut, depth - 1, name);
        library.addSubLibrary(child);
    }
}

} // namespace

// A search for a name the tree lacks visits every library: the worst case of a
// host looking a branch up by name.
static void BM_FindLibraryMissingName(benchmark::State& state)
{
    Quorl::AddRefWrapper<Quorl::NodeLibrary> root = Quorl::NodeLibrary::createNew("Root");
    grow(*root, 8, static_cast<int>(state.range(0)), "Root");
    for (auto _ : state)
        benchmark::DoNotOptimize(root->findLibrary("Missing"));
}
BENCHMARK(BM_FindLibraryMissingName)->DenseRange(1, 4);

// Commands look data types up by name for every port they make; the lookup
// walks the list in order of creation.
static void BM_CreateExistingPortDataType(benchmark::State& state)
{
    Quorl::Runtime runtime;
    const int types = static_cast<int>(state.range(0));
    for (int i = 0; i < types; ++i)
        runtime.createPortDataType(("type" + std::to_string(i)).c_str());
    const std::string last = "type" + std::to_string(types - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(runtime.createPortDataType(last.c_str()));
}
BENCHMARK(BM_CreateExistingPortDataType)->Range(1, 256);
