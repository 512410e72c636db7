// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/SavingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorl {

// Writes to the file's descriptor in large pieces.
class SavingFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int descriptor) : m_descriptor(descriptor), m_data(1u << 16) { resetPut(); }

    /// Writes out what is buffered; false, with `errno` set, when the file takes it not.
    bool drain()
    {
        for (const char* at = pbase(); at < pptr();) {
            const ssize_t written = ::write(m_descriptor, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            at += written;
        }
        resetPut();
        return true;
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    void resetPut() { setp(m_data.data(), m_data.data() + m_data.size()); }

    int m_descriptor;
    std::vector<char> m_data;
};

namespace {

// The permissions a file created now gets, as an ordinary save of a new file would give it.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

SavingFile::SavingFile(const std::filesystem::path& target) : m_target(target)
{
    // mkostemp creates with O_CREAT | O_EXCL: it follows no link and opens no file that exists.
    std::string name = target.string() + ".saving-XXXXXX";
    m_descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_descriptor < 0) {
        m_failure = "cannot create " + name + ": " + std::strerror(errno);
        return;
    }
    m_name = name;
    m_buffer = std::make_unique<Buffer>(m_descriptor);
    m_stream = std::make_unique<std::ostream>(m_buffer.get());
}

SavingFile::~SavingFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_name.empty())
        ::unlink(m_name.c_str());
}

std::string SavingFile::replaceTarget()
{
    if (!m_stream->flush() || !m_buffer->drain())
        return std::string("the network could not be written in full: ") + std::strerror(errno);
    struct stat replaced {};
    const mode_t mode = ::stat(m_target.c_str(), &replaced) == 0 ? replaced.st_mode & 07777 : newFileMode();
    ::fchmod(m_descriptor, mode);
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        return std::string("the network could not be written in full: ") + std::strerror(errno);
    if (std::rename(m_name.c_str(), m_target.c_str()) != 0)
        return std::string("cannot replace the file: ") + std::strerror(errno);
    m_name.clear();
    return "";
}

} // namespace Quorl
