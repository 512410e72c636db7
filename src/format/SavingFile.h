// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_SAVINGFILE_H
#define QUORL_FORMAT_SAVINGFILE_H

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace Quorl {

// A new file beside the file a save replaces, created exclusively under a name
// no other file has, so that nothing but the target ever changes: an existing
// file or symbolic link of any name is never opened. It replaces the target
// once everything is written; otherwise it goes again.
class SavingFile {
public:
    explicit SavingFile(const std::filesystem::path& target);
    /// Removes the file unless it replaced the target.
    ~SavingFile();
    SavingFile(const SavingFile&) = delete;
    SavingFile& operator=(const SavingFile&) = delete;

    /// Empty when the file was created; otherwise why it was not.
    const std::string& failure() const { return m_failure; }
    /// Where the content goes.
    std::ostream& stream() { return *m_stream; }
    /// Writes out what the stream holds, gives the file the target's
    /// permissions (or those a new file gets) and puts it in the target's
    /// place. Empty when done; otherwise why not, and the file goes.
    std::string replaceTarget();

private:
    class Buffer;

    std::filesystem::path m_target;
    std::string m_name;
    int m_descriptor = -1;
    std::unique_ptr<Buffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
    std::string m_failure;
};

} // namespace Quorl

#endif
