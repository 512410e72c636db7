// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkReader.h>

#include "format/ElementError.h"
#include "format/ElementLocation.h"
#include "format/FileElement.h"
#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/Fragment.h"
#include "format/JsonInput.h"
#include "format/JsonStream.h"
#include "format/NetworkBuilder.h"
#include "format/NetworkStreamBuilder.h"
#include "format/ReplayBuffer.h"

#include <quorl/Node.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <ios>
#include <istream>
#include <optional>
#include <sstream>
#include <string>

namespace Quorl {

namespace {

// The place of the file's first keys, for messages: the key being read.
class OpeningPlace : public ElementPlace {
public:
    std::string pointer() const override { return key ? std::string("/") + key : std::string(); }
    const char* key = nullptr;
};

// The version of a text that opens as a file (or, with the fragment's format
// name, a fragment) of version 2 or later does: the format, then the version,
// first; none for another opening. Throws for text that is not JSON.
std::optional<std::uint64_t> declaredVersion(JsonStream& json, OpeningPlace& place, const char* format)
{
    json.expect('{', "'{'");
    if (json.peek() != '"' || json.string() != "format")
        return std::nullopt;
    place.key = "format";
    json.expect(':', "':'");
    if (json.peek() != '"' || json.string() != format)
        return std::nullopt;
    place.key = nullptr;
    json.expect(',', "','");
    if (json.peek() != '"' || json.string() != "version")
        return std::nullopt;
    place.key = "version";
    json.expect(':', "':'");
    const JsonStream::Number version = json.number();
    if (!version.whole || version.negative || version.magnitude <= FileFormat::kFirstVersion)
        return std::nullopt;
    return version.magnitude;
}

// The version of a file that opens as version 2 and later files do; none for
// any other opening, which is left to the reader that takes any layout and
// reports what it finds.
std::optional<std::uint64_t> openingVersion(JsonStream& json, OpeningPlace& place)
{
    try {
        return declaredVersion(json, place, FileFormat::kFormatName);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

void refuseNewer(std::uint64_t version, const char* what)
{
    if (version > static_cast<std::uint64_t>(FileFormat::kVersion))
        throw ElementError("/version", {{true, "version", 0}},
                           std::string("the ") + what + " has format version " + std::to_string(version) +
                               ", newer than this reader's " + std::to_string(FileFormat::kVersion));
}

AddRefWrapper<Node> readNetwork(std::streambuf& source, NetworkFactory& factory)
{
    OpeningPlace opening;
    JsonStream json(source, opening);
    json.startRecording();
    const std::optional<std::uint64_t> version = openingVersion(json, opening);
    if (version)
        refuseNewer(*version, "file");
    if (version) {
        json.stopRecording();
        NetworkStreamBuilder builder(factory);
        json.setPlace(builder);
        return builder.build(json);
    }
    // Any other opening, version 1 files among them, is read again from the
    // start by the reader that holds the whole document.
    ReplayBuffer replay(json.takeRecorded(), source);
    std::istream text(&replay);
    const JsonDocument document = parseJson(text, FileFormat::kMaxJsonDepth);
    // The builder holds the new network until the whole file has been read.
    NetworkBuilder builder(factory);
    return builder.build(FileElement(document));
}

// Runs `read` on `source`, turning what it throws into a failed result that
// names the place.
template <class Read>
StatusStr readReporting(std::streambuf& source, const Read& read)
{
    // Where the text starts, to find the place of an error found after reading (-1 if it cannot seek).
    const std::streampos start = source.pubseekoff(0, std::ios::cur, std::ios::in);
    try {
        // The text is read from the stream buffer, not the host's stream: a
        // host stream that throws at the end of its input would throw from
        // the parser's cleanup, which would end the program.
        read(source);
    } catch (const ElementError& error) {
        return StatusStr(locatedMessage(error, source, start).c_str());
    } catch (const FormatError& error) {
        return StatusStr(error.what());
    } catch (const std::ios_base::failure& error) {
        // The parser reads the stream buffer directly, so a read error (a
        // directory opened as a file, a failing device) arrives as the
        // buffer's exception rather than as a stream state.
        return StatusStr((std::string("the text could not be read: ") + error.what()).c_str());
    }
    return StatusStr();
}

} // namespace

StatusStr NetworkReader::read(std::istream& in, NetworkFactory& factory, AddRefWrapper<Node>* root)
{
    if (!in.rdbuf())
        return StatusStr("no text to read: the stream has no buffer");
    return readReporting(*in.rdbuf(), [&](std::streambuf& source) {
        const AddRefWrapper<Node> network = readNetwork(source, factory);
        if (root)
            *root = network;
    });
}

StatusStr readFragment(const std::string& text, NetworkFactory& factory, FragmentReading& fragment)
{
    std::istringstream in(text);
    return readReporting(*in.rdbuf(), [&](std::streambuf& source) {
        OpeningPlace opening;
        // A small fragment is read through a buffer of its own size.
        JsonStream json(source, opening, text.size() + 1);
        const std::optional<std::uint64_t> version = declaredVersion(json, opening, FileFormat::kFragmentFormatName);
        if (!version) {
            const std::string opens = std::string("a fragment opens with {\"format\": \"") +
                                      FileFormat::kFragmentFormatName +
                                      "\", \"version\": " + std::to_string(FileFormat::kVersion) + ", ...";
            if (!opening.key)
                throw ElementError("", {}, "not a fragment: " + opens);
            throw ElementError(opening.pointer(), {{true, opening.key, 0}},
                               std::string(opening.key == std::string("format") ? "not a fragment: " : "") + opens);
        }
        refuseNewer(*version, "fragment");
        NetworkStreamBuilder builder(factory);
        json.setPlace(builder);
        builder.buildFragment(json, fragment);
    });
}

StatusStr NetworkReader::readFile(const char* path, NetworkFactory& factory, AddRefWrapper<Node>* root)
{
    if (!path)
        return StatusStr("no file name to load from");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return StatusStr((std::string(path) + ": cannot open the file: " + std::strerror(errno)).c_str());
    const StatusStr status = read(file, factory, root);
    if (!status)
        return StatusStr((std::string(path) + ": " + status.getErrorString()).c_str());
    return status;
}

} // namespace Quorl
