// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Deep nesting with the editing of this version: a chain taken apart by
// expanding, and nested by collapsing while an edit journal records. Each
// level should cost what the one node moved costs, whatever the depth below it.

#include "BenchSupport.h"

#include <quorl/EditJournal.h>
#include <quorl/ExpandCompoundCommand.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorl;
using namespace QuorlBench;

namespace {

// Takes the chain apart from the top: each level expands the one node of the
// top compound, which holds every level below it.
void BM_UnnestByExpand(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        nestLevels(*document, depth);
        state.ResumeTiming();
        for (std::int64_t level = 1; level < depth; ++level) {
            ExpandCompoundCommand expand;
            expand.setCompoundNode(document.get(), "Root.C");
            if (!expand.doit()) {
                state.SkipWithError("an expand failed");
                return;
            }
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

void BM_NestByCollapseRecorded(benchmark::State& state)
{
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        auto document = std::make_unique<Document>();
        auto journal = std::make_unique<EditJournal>(document->root);
        if (!nestByCollapse(*document, depth)) {
            state.SkipWithError("a collapse failed");
            return;
        }
        state.PauseTiming();
        journal.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["s/level"] = timePerItem(static_cast<double>(depth));
}

void registerNestingEditBenchmarks(const Sizes& sizes)
{
    for (const std::int64_t depth : sizes.nesting) {
        benchmark::RegisterBenchmark("BM_UnnestByExpand", BM_UnnestByExpand)->Arg(depth)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_NestByCollapseRecorded", BM_NestByCollapseRecorded)
            ->Arg(depth)
            ->Unit(benchmark::kMillisecond);
    }
}

const SizedBenchmarks registration(registerNestingEditBenchmarks);

} // namespace
