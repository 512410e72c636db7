// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_ELEMENTERROR_H
#define QUORL_FORMAT_ELEMENTERROR_H

#include "format/FormatError.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

/// A problem with one element of a file that was found after the element's
/// text was read: a key, a reference, a value of the wrong kind. It keeps the
/// way to the element, so that the reader can find the element's line and
/// column in the text again, only now that they are needed; its text without
/// them is "<JSON pointer>: <what>", or "the top level: <what>".
class ElementError : public FormatError {
public:
    /// A step of the way: the member `key` of an object, or the element
    /// `position` of an array.
    struct Step {
        bool isKey;
        std::string key;
        std::size_t position;
    };

    ElementError(std::string pointer, std::vector<Step> path, std::string what)
        : FormatError((pointer.empty() ? std::string("the top level") : pointer) + ": " + what),
          m_pointer(std::move(pointer)),
          m_path(std::move(path)),
          m_what(std::move(what))
    {
    }

    const std::string& pointer() const { return m_pointer; }
    const std::vector<Step>& path() const { return m_path; }
    /// What is wrong, without the place.
    const std::string& problem() const { return m_what; }

private:
    std::string m_pointer;
    std::vector<Step> m_path;
    std::string m_what;
};

} // namespace Quorl

#endif
