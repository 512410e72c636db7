// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CompoundPortPlan.h"

#include "ShellStatus.h"

#include <quorl/Compound.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <algorithm>

namespace QuorlShell {

namespace {

// Works out, on plain lists of names, what a batch of compound port changes would lead to, so that
// a step can be rejected before the library command is run. Words are first parsed into a list of
// changes; that list and a snapshot of the current inner port names then go to the prediction,
// which replays the changes on a copy. Nothing here modifies the compound. Failures come back as
// statuses that quote the offending change.
std::vector<std::string> portNames(const Quorl::PortList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.size(); ++i)
        names.push_back(list[i]->getName());
    return names;
}

// The compound port named `name`, looked up as the command does: inputs first.
std::string* findName(CompoundPortNames& names, const std::string& name)
{
    for (std::vector<std::string>* list : {&names.inputs, &names.outputs}) {
        auto found = std::find(list->begin(), list->end(), name);
        if (found != list->end())
            return &*found;
    }
    return nullptr;
}

// Removes one entry at most. Inputs are searched first, as in findName, so if both sides carry the
// name, the output keeps it.
bool eraseName(CompoundPortNames& names, const std::string& name)
{
    for (std::vector<std::string>* list : {&names.inputs, &names.outputs}) {
        auto found = std::find(list->begin(), list->end(), name);
        if (found != list->end()) {
            list->erase(found);
            return true;
        }
    }
    return false;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool hasName(const CompoundPortNames& names, const std::string& name)
{
    return contains(names.inputs, name) || contains(names.outputs, name);
}

// Rebuilds the change in the same word order the parser accepts, so an error points at what was
// typed.
std::string describe(const CompoundPortChange& change)
{
    switch (change.kind) {
    case CompoundPortChange::kAddInput:
        return "add-input " + change.name + " " + change.detail;
    case CompoundPortChange::kAddOutput:
        return "add-output " + change.name + " " + change.detail;
    case CompoundPortChange::kRename:
        return "rename " + change.name + " " + change.detail;
    default:
        return "delete " + change.name;
    }
}

Quorl::StatusStr changeError(const CompoundPortChange& change, const std::string& problem)
{
    return error(describe(change) + ": " + problem);
}

} // namespace

// Order counts: inputs a, b differ from inputs b, a. changeCompoundPorts relies on this to tell
// whether undoing a partly failed step restored the ports.
bool CompoundPortNames::operator==(const CompoundPortNames& other) const
{
    return inputs == other.inputs && outputs == other.outputs;
}

CompoundPortNames readCompoundPortNames(Quorl::Compound& compound)
{
    return {portNames(compound.innerInputs()), portNames(compound.innerOutputs())};
}

// Appends to `changes`, which must arrive empty for the "no change given" test to work. On an
// error, changes parsed earlier stay in it.
Quorl::StatusStr parseCompoundPortChanges(const std::vector<std::string>& words, std::size_t first,
                                          std::vector<CompoundPortChange>& changes)
{
    struct Form {
        const char* keyword;
        // `arguments` only feeds the error text; how many words a form takes is decided from its
        // kind below.
        CompoundPortChange::Kind kind;
        const char* arguments;
    };
    static const Form forms[] = {
        {"add-input", CompoundPortChange::kAddInput, "NAME TYPE"},
        {"add-output", CompoundPortChange::kAddOutput, "NAME TYPE"},
        {"rename", CompoundPortChange::kRename, "OLD NEW"},
        {"delete", CompoundPortChange::kDelete, "NAME"},
    };
    std::size_t i = first;
    while (i < words.size()) {
        const Form* form =
            std::find_if(std::begin(forms), std::end(forms), [&](const Form& f) { return words[i] == f.keyword; });
        if (form == std::end(forms))
            return error("unknown change " + words[i] + " (use add-input, add-output, rename or delete)");
        std::size_t needed = form->kind == CompoundPortChange::kDelete ? 1 : 2;
        // The last argument sits at i + needed and must be a valid index. With the words "/c
        // rename a" and i = 1, 1 + 2 = 3 equals the size, so NEW is missing.
        if (i + needed >= words.size())
            return error(std::string(form->keyword) + " needs " + form->arguments);
        changes.push_back({form->kind, words[i + 1], needed == 2 ? words[i + 2] : std::string()});
        i += needed + 1;
    }
    if (changes.empty())
        return error("no change given");
    return {};
}

// `result` is meaningful only on success, since a later failure leaves it partly changed.
Quorl::StatusStr predictCompoundPortNames(const CompoundPortNames& now, const std::vector<CompoundPortChange>& changes,
                                          CompoundPortNames& result)
{
    // The command checks at queuing time that renamed and deleted ports exist.
    for (const CompoundPortChange& change : changes) {
        bool namesExistingPort =
            change.kind == CompoundPortChange::kRename || change.kind == CompoundPortChange::kDelete;
        if (namesExistingPort && !hasName(now, change.name))
            return changeError(change, "there is no compound port " + change.name + " before this step");
    }
    result = now;
    for (const CompoundPortChange& change : changes) {
        if (change.kind != CompoundPortChange::kRename)
            continue;
        std::string* port = findName(result, change.name);
        if (!port)
            return changeError(change, "an earlier rename of this step took the name " + change.name + " away");
        // Order matters among renames: with ports a and b, "rename b c" then "rename a b" passes,
        // while the reverse finds b still taken. Renaming a port to its own name is let through.
        if (change.detail != change.name && hasName(result, change.detail))
            return changeError(change, "there is a compound port " + change.detail + " already");
        *port = change.detail;
    }
    for (const CompoundPortChange& change : changes) {
        if (change.kind != CompoundPortChange::kAddInput && change.kind != CompoundPortChange::kAddOutput)
            continue;
        // Deletions have not run yet, so "delete a add-input a T" fails here, whereas "rename a b
        // add-input a T" passes because the rename has freed a.
        if (hasName(result, change.name))
            return changeError(change, "there is a compound port " + change.name + " already");
        (change.kind == CompoundPortChange::kAddInput ? result.inputs : result.outputs).push_back(change.name);
    }
    std::vector<std::string> deleted;
    for (const CompoundPortChange& change : changes) {
        if (change.kind != CompoundPortChange::kDelete)
            continue;
        if (std::find(deleted.begin(), deleted.end(), change.name) != deleted.end())
            return changeError(change, "an earlier delete of this step took the port " + change.name + " away");
        // Reached with "rename a b delete a": a existed at the start, so the first check passed,
        // but it is called b by now.
        if (!eraseName(result, change.name))
            return changeError(change,
                               "renames are applied first, and no compound port " + change.name + " is left then");
        deleted.push_back(change.name);
    }
    return {};
}

} // namespace QuorlShell
