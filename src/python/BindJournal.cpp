// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/EditGroup.h>
#include <quorl/EditJournal.h>
#include <quorl/Node.h>

#include <optional>
#include <string>
#include <utility>

namespace QuorlPython {

using namespace Quorl;

namespace {

// What `with journal.step("Move"):` opens: a step from entering to leaving,
// also when the block raises.
class JournalStep {
public:
    // Only stores its arguments. The texts are copies, because the step may be entered well after
    // the call that made it; the journal is a reference, which has to stay valid until exit.
    JournalStep(EditJournal& journal, std::string label, std::optional<std::string> mergeKey)
        : m_journal(journal),
          m_label(std::move(label)),
          m_mergeKey(std::move(mergeKey))
    {
    }

    void enter()
    {
        // A missing key picks the one-argument overload, so no null key is passed to the journal
        // from here.
        if (m_mergeKey)
            m_journal.beginStep(m_label.c_str(), m_mergeKey->c_str());
        else
            m_journal.beginStep(m_label.c_str());
    }
    // endStep closes the step opened last, whichever that is. Steps of one journal therefore have
    // to end in the reverse order of entering, as nested with blocks do.
    void exit() { m_journal.endStep(); }

private:
    EditJournal& m_journal;
    std::string m_label;
    std::optional<std::string> m_mergeKey;
};

// What `with quorl.EditGroup(node, "Paste") as group:` opens: a group from
// entering to leaving, cancelled when the block raises.
class PythonEditGroup {
public:
    // Nothing begins here: the group starts in enter, so an object that is made and not entered
    // groups no edits.
    PythonEditGroup(AddRefWrapper<Node> node, std::string label) : m_node(std::move(node)), m_label(std::move(label)) {}

    void enter()
    {
        // The same object can be entered again: a group left over from before is ended before the
        // new one begins.
        m_group.reset();
        m_group.emplace(m_node, m_label.c_str());
    }
    // Before enter and after exit m_group is empty, and the test gives false without touching a
    // group.
    bool cancel() { return m_group && m_group->cancel(); }
    void exit(bool raised)
    {
        // cancel has to come before reset: once m_group is empty, cancel does nothing and returns
        // false, and the edits of the failed block would stay. After a cancel inside the block
        // this second one changes nothing.
        if (raised)
            cancel();
        m_group.reset();
    }

private:
    AddRefWrapper<Node> m_node;
    std::string m_label;
    // An optional, since the library's EditGroup works by its lifetime: constructing it begins the
    // group and destroying it ends the group, which enter and exit decide. It is declared last and
    // so destroyed first, while m_node and m_label still exist.
    std::optional<EditGroup> m_group;
};

// The changed callback runs inside the journal; an exception it raises is
// reported as unraisable rather than carried through the library.
std::function<void()> changedCallback(py::object callback)
{
    // An empty std::function, which is how None removes the callback.
    if (callback.is_none())
        return {};
    // The closure owns a reference to the Python callable and so keeps it alive for as long as the
    // journal holds the function.
    return [callback = std::move(callback)]() {
        try {
            callback();
        } catch (py::error_already_set& error) {
            // Passes the exception to sys.unraisablehook, with this text as context, and returns
            // normally to the journal.
            error.discard_as_unraisable("EditJournal changed callback");
        }
    };
}

} // namespace

void declareJournal(py::module_& module)
{
    py::class_<EditJournal>(module, "EditJournal",
                            "The undo history of one network. While it exists, every change below its root\n"
                            "is recorded in steps; undo takes the last step back exactly (the very same\n"
                            "objects, every list in its order) and redo makes it again. Undo and redo ask\n"
                            "no owner hook; editors are told of what they change.");
    py::class_<JournalStep>(module, "JournalStep", "A step of an EditJournal, open inside a with block.");
    py::class_<PythonEditGroup>(module, "EditGroup",
                                "Many edits to one network kept whole or taken back whole, open inside a with\n"
                                "block: one change for the network's journal (a step of its own, or part of\n"
                                "the open step). cancel() takes the group's changes back asking no owner\n"
                                "hook, with or without a journal; a block that raises cancels the group.");
}

void bindJournal(py::module_& module)
{
    declared<JournalStep>(module, "JournalStep")
        .def(
            "__enter__",
            [](JournalStep& step) -> JournalStep& {
                step.enter();
                return step;
            },
            py::return_value_policy::reference_internal)
        .def("__exit__", [](JournalStep& step, const py::args&) {
            // Returning false lets an exception from the block go on. The step is only closed, so
            // what the block changed before raising stays in the history; an EditGroup would take
            // it back.
            step.exit();
            return false;
        });

    declared<PythonEditGroup>(module, "EditGroup")
        .def(py::init<AddRefWrapper<Node>, std::string>(), py::arg("node"), py::arg("label"),
             "A group for the network that `node` stands in, begun when the with block is entered.")
        .def(
            "__enter__",
            [](PythonEditGroup& group) -> PythonEditGroup& {
                callLibrary([&] { group.enter(); });
                return group;
            },
            py::return_value_policy::reference_internal)
        .def("__exit__",
             [](PythonEditGroup& group, const py::object& type, const py::args&) {
                 // type is None when the block ended normally. If it raised, say, a ValueError,
                 // type is that class, exit(true) cancels the group, and the false below lets the
                 // ValueError go on.
                 callLibrary([&] { group.exit(!type.is_none()); });
                 return false;
             })
        .def(
            "cancel", [](PythonEditGroup& group) { return callLibrary([&] { return group.cancel(); }); },
            "Takes back every change since the with block began, asking no owner hook, and\n"
            "ends the group; False, changing nothing, when it has ended or cannot.");

    declared<EditJournal>(module, "EditJournal")
        .def(py::init<const AddRefWrapper<Node>&>(), py::arg("root"),
             "Records every change below `root` from now on, until the journal goes.")
        .def_property_readonly("root", &EditJournal::getRoot, "The root node given at construction.")
        .def(
            "step",
            [](EditJournal& journal, const std::string& label, std::optional<std::string> mergeKey) {
                // The step is opened by __enter__ and not here. keep_alive<0, 1> makes the
                // returned step (0) hold the journal (1), since JournalStep stores only a
                // reference to it.
                return JournalStep(journal, label, std::move(mergeKey));
            },
            py::arg("label"), py::arg("mergeKey") = py::none(), py::keep_alive<0, 1>(),
            "A step for a with block; steps with the same non-empty mergeKey, one after\n"
            "the other, become one.")
        .def(
            "beginStep",
            [](EditJournal& journal, const std::string& label, std::optional<std::string> mergeKey) {
                // The caller has to match each beginStep with an endStep, also when an exception
                // comes between; a with block on step does this by itself.
                if (mergeKey)
                    journal.beginStep(label.c_str(), mergeKey->c_str());
                else
                    journal.beginStep(label.c_str());
            },
            py::arg("label"), py::arg("mergeKey") = py::none(), "Opens a step; steps nest.")
        .def("endStep", &EditJournal::endStep, "Closes the step opened last.")
        .def("undo", guarded(&EditJournal::undo),
             "Takes the last step back; False, with nothing changed, when it cannot.")
        .def("redo", guarded(&EditJournal::redo), "Makes the last undone step again; False as undo.")
        .def("canUndo", &EditJournal::canUndo)
        .def("canRedo", &EditJournal::canRedo)
        .def_property_readonly("undoLabel", &EditJournal::undoLabel, "The label undo would take back, or \"\".")
        .def_property_readonly("redoLabel", &EditJournal::redoLabel, "The label redo would make again, or \"\".")
        .def_property_readonly(
            "undoLabels",
            [](const EditJournal& journal) {
                py::list labels;
                // Index 0 is the step that undo takes next. After steps A, B and C this gives C,
                // B, A.
                for (int index = 0; index < journal.undoCount(); ++index)
                    labels.append(journal.undoLabelAt(index));
                return labels;
            },
            "The labels of the undoable steps, the next one first.")
        .def_property_readonly(
            "redoLabels",
            [](const EditJournal& journal) {
                py::list labels;
                // Here index 0 is the step undone last: after A, B and C and two undos, redoLabels
                // is B, C and undoLabels is A.
                for (int index = 0; index < journal.redoCount(); ++index)
                    labels.append(journal.redoLabelAt(index));
                return labels;
            },
            "The labels of the redoable steps, the next one first.")
        .def("clear", &EditJournal::clear, "Forgets every step; the network stays as it is.")
        .def("setLimit", &EditJournal::setLimit, py::arg("steps"),
             "Keeps at most `steps` undoable steps; below 1 keeps every step.")
        .def(
            "setChangedCallback",
            [](EditJournal& journal, py::object callback) { journal.setChangedCallback(changedCallback(callback)); },
            py::arg("callback"), "Called with no arguments whenever the history changes; None removes it.");
}

} // namespace QuorlPython
