// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_METADATAJSON_H
#define QUORL_FORMAT_METADATAJSON_H

#include <string>

namespace Quorl {

class Metadata;
class MetadataValue;

// Metadata as the network file holds it: an object of its keys in byte order,
// each value as JSON has it. A number is written with a point or an exponent
// ("2.0", "1e+300"), so that it reads back as a number, never as an integer.
namespace MetadataJson {

/// Appends `{"key": value, ...}`; `spaced` puts a blank after each ':' and ','.
void append(std::string& out, const Metadata& metadata, bool spaced);

/// Appends one value.
void appendValue(std::string& out, const MetadataValue& value, bool spaced);

} // namespace MetadataJson

} // namespace Quorl

#endif
