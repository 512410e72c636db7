// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_ELEMENTLOCATION_H
#define QUORL_FORMAT_ELEMENTLOCATION_H

#include "format/ElementError.h"

#include <ios>
#include <streambuf>
#include <string>

namespace Quorl {

/// The message of `error` with the line and column where its element starts:
/// "line 7, column 19 (in /root/name): <what>". The element is found by
/// reading `text` again from `start`, which the reader noted before it read,
/// so that reading a file costs nothing for the places of errors it does not
/// have. A text that cannot be read again (a source that cannot seek) gives the
/// error's own message, which names the element by its JSON pointer only.
std::string locatedMessage(const ElementError& error, std::streambuf& text, std::streampos start);

} // namespace Quorl

#endif
