// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Diagnostics.h>

#include "foundation/DiagnosticOutput.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace Quorl {

namespace {

// Held by shared pointer so that a handler replacing itself stays alive until it
// returns. Never destroyed, so that a line printed by a static destructor at exit
// still finds it.
std::shared_ptr<const DiagnosticHandler>& currentHandler()
{
    static auto* const handler = new std::shared_ptr<const DiagnosticHandler>();
    return *handler;
}

std::string formatText(const char* format, va_list args)
{
    char buffer[256];
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string text;
    if (length < 0) {
        va_end(again);
        return text;
    }
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

void deliverLine(const char* line)
{
    const std::shared_ptr<const DiagnosticHandler> handler = currentHandler();
    if (handler)
        (*handler)(line);
    else
        std::fputs(line, stdout);
}

} // namespace

DiagnosticHandler setDiagnosticHandler(DiagnosticHandler handler)
{
    std::shared_ptr<const DiagnosticHandler> previous = std::move(currentHandler());
    currentHandler() = handler ? std::make_shared<const DiagnosticHandler>(std::move(handler)) : nullptr;
    return previous ? *previous : DiagnosticHandler();
}

void printDiagnostic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    // One call per line, each with its newline; a last piece without one is
    // passed as it is. Each line is ended in place for the call.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const char next = text[end]; // the terminator when end == size()
        text[end] = '\0';
        deliverLine(text.c_str() + start);
        text[end] = next;
        start = end;
    }
}

} // namespace Quorl
