// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/Diagnostics.h>

#include <utility>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A diagnostic handler written in Python. What it raises is raised again by
/// the call into the library that printed the line.
struct PythonDiagnosticHandler {
    py::object callable;

    void operator()(const char* line) const
    {
        py::gil_scoped_acquire gil;
        try {
            callable(line);
        } catch (...) {
            HookErrorScope::recordCurrentException();
        }
    }
};

// The library keeps its handler past the interpreter's end; one that holds a
// Python object must go before that.
void dropPythonHandler()
{
    DiagnosticHandler current = setDiagnosticHandler(DiagnosticHandler());
    if (!current.target<PythonDiagnosticHandler>())
        setDiagnosticHandler(std::move(current));
}

py::object setHandler(const py::object& handler)
{
    DiagnosticHandler previous = setDiagnosticHandler(
        handler.is_none() ? DiagnosticHandler() : DiagnosticHandler(PythonDiagnosticHandler{handler}));
    if (!previous)
        return py::none();
    if (const auto* python = previous.target<PythonDiagnosticHandler>())
        return python->callable;
    return py::cpp_function([previous](const char* line) { previous(line); });
}

} // namespace

std::string captureDiagnostics(const std::function<void()>& print)
{
    std::string text;
    DiagnosticHandler previous = setDiagnosticHandler([&text](const char* line) { text += line; });
    print();
    setDiagnosticHandler(std::move(previous));
    return text;
}

void bindDiagnostics(py::module_& module)
{
    module.def("setDiagnosticHandler", &setHandler, py::arg("handler"),
               "Sends the library's diagnostic lines (each with its newline) to\n"
               "handler(line) instead of the process's standard output, and returns the\n"
               "handler used until now (None for the default). None restores the default.\n"
               "quorl.setDiagnosticHandler(sys.stdout.write) sends them to Python's output.");
    py::module_::import("atexit").attr("register")(py::cpp_function(&dropPythonHandler));
}

} // namespace QuorlPython
