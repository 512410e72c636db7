// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DumpCapture.h"

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace QuorlPython {

namespace {

// Points file descriptor 1 at a temporary file while it lives.
class StandardOutputRedirect {
public:
    StandardOutputRedirect()
    {
        // Text already buffered belongs to the real output, so it is flushed before descriptor 1
        // changes.
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(1) : -1;
        // The destructor does not run when the constructor throws, so whatever was opened is
        // closed here.
        if (m_saved < 0 || dup2(fileno(m_file), 1) < 0) {
            if (m_saved >= 0)
                close(m_saved);
            if (m_file)
                std::fclose(m_file);
            throw std::runtime_error("cannot redirect the standard output to capture it");
        }
    }

    ~StandardOutputRedirect()
    {
        // Flushed before descriptor 1 is restored; otherwise captured text still in the buffer
        // would reach the real output.
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
        std::fclose(m_file);
    }

    StandardOutputRedirect(const StandardOutputRedirect&) = delete;
    StandardOutputRedirect& operator=(const StandardOutputRedirect&) = delete;

    std::string written()
    {
        std::fflush(stdout);
        std::string text;
        // Descriptor 1 shares its file position with m_file, so reading has to start over from the
        // beginning.
        std::rewind(m_file);
        char buffer[4096];
        for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, count);
        return text;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

} // namespace

// The text is read before `redirect` is destroyed. If `print` throws, the destructor still
// restores the output.
std::string captureStandardOutput(const std::function<void()>& print)
{
    StandardOutputRedirect redirect;
    print();
    return redirect.written();
}

} // namespace QuorlPython
