// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkReader.h>

#include "format/FileElement.h"
#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/JsonInput.h"
#include "format/NetworkBuilder.h"

#include <quorl/Node.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>
#include <istream>
#include <string>

namespace Quorl {

StatusStr NetworkReader::read(std::istream& in, NetworkFactory& factory, AddRefWrapper<Node>* root)
{
    if (!in.rdbuf())
        return StatusStr("no text to read: the stream has no buffer");
    try {
        // The parser reads the buffer through a stream of its own: a host
        // stream that throws at the end of its input would throw from the
        // parser's cleanup, which would end the program.
        std::istream source(in.rdbuf());
        const JsonDocument document = parseJson(source, FileFormat::kMaxJsonDepth);
        // The builder holds the new network until the whole file has been read.
        NetworkBuilder builder(factory);
        const AddRefWrapper<Node> network = builder.build(FileElement(document));
        if (root)
            *root = network;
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
