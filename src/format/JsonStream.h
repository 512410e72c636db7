// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_JSONSTREAM_H
#define QUORL_FORMAT_JSONSTREAM_H

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace Quorl {

/// Where a reader stands in the document, for messages: the JSON pointer of the
/// element being read.
class ElementPlace {
public:
    virtual std::string pointer() const = 0;

protected:
    ~ElementPlace() = default;
};

/// Reads JSON text token by token, straight from a stream buffer, for a reader
/// that builds as it goes and so never holds the text or a tree of it. Every
/// read skips the whitespace before its token. Text that is not well-formed
/// JSON (RFC 8259, UTF-8) throws FormatError naming the line, the column and the
/// element being read: "line 3, column 16 (in /root/name): syntax error: ...".
class JsonStream {
public:
    /// A whole number or another number, as JSON spells it.
    struct Number {
        bool whole = false;           ///< no fraction or exponent, and it fits below
        bool pointOrExponent = false; ///< written with a fraction or an exponent
        bool negative = false;
        std::uint64_t magnitude = 0; ///< of a whole number
        double value = 0;            ///< of any number
    };

    /// The most bytes asked of the source at a time.
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    /// Reads `source`, kChunkBytes at a time or `chunkBytes` when that is less
    /// (a short text in memory); messages name the element `place` stands at.
    JsonStream(std::streambuf& source, const ElementPlace& place, std::size_t chunkBytes = kChunkBytes);

    /// Messages from now on name the element `place` stands at.
    void setPlace(const ElementPlace& place) { m_place = &place; }

    /// The next character after whitespace, not consumed; '\0' at the end of the text.
    char peek();
    /// Consumes `c` if it comes next.
    bool consume(char c);
    /// Consumes `c`, which must come next; `what` names it for the message ("':'").
    void expect(char c, const char* what);
    /// A string, unescaped. The view is valid until the next read.
    std::string_view string();
    /// A number.
    Number number();
    /// `true` or `false`.
    bool boolean();
    /// Consumes `null`.
    void null();
    /// Checks that nothing but whitespace is left.
    void expectEnd();

    /// "line L, column C" of the next token, for a message.
    std::string nextPlace();

    /// Throws the syntax error `what` at the place the reader stands.
    [[noreturn]] void syntaxError(const std::string& what) const;
    /// Throws FormatError with `message` after the line, column and element the reader stands at.
    [[noreturn]] void failHere(const std::string& message) const;

    /// Keeps every byte read from the source, until stopRecording or
    /// takeRecorded; called before the first read, so that the text can be
    /// read again from its start.
    void startRecording() { m_recording = true; }
    void stopRecording() { m_recording = false; }
    /// Every byte read from the source since the start, unread ones included;
    /// this stream is not to be read further.
    std::string takeRecorded();

private:
    // At least one unread byte, unless the text has ended.
    bool fill();
    void skipWhitespace();
    std::string place() const;
    void keyword(const char* word);
    // The rest of a string whose characters need work: escapes, UTF-8, the buffer's end.
    void slowString();
    void escape();
    unsigned hexQuad();

    std::streambuf& m_source;
    const ElementPlace* m_place;
    std::size_t m_chunkBytes; ///< asked of the source at a time
    std::vector<char> m_buffer;
    std::size_t m_at = 0;  ///< the next unread byte in m_buffer
    std::size_t m_end = 0; ///< the end of the bytes in m_buffer
    bool m_ended = false;
    bool m_recording = false;
    std::uint64_t m_dropped = 0;   ///< bytes of the text no longer in m_buffer
    std::uint64_t m_lineStart = 0; ///< offset in the text where the current line starts
    std::uint64_t m_line = 1;
    std::string m_text; ///< a string that could not be viewed in the buffer
};

} // namespace Quorl

#endif
