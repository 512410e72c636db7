// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_METADATATABLE_H
#define QUORL_METADATATABLE_H

namespace Quorl {

class Compound;
class Metadata;
class Node;
class Port;

/// Where nodes, ports and compounds keep their metadata: one table of the
/// process, keyed by the object, so that an object without metadata carries
/// nothing for it (a port only a flag in its record's padding, which spares it
/// the look-up). An object's metadata is made at the first call of `of` and
/// goes with `release`, which every destructor of the three calls.
namespace MetadataTable {

/// The object's metadata, made and bound to it at the first call.
Metadata& of(Node& owner);
Metadata& of(Port& owner);
Metadata& of(Compound& owner);
/// The object's metadata if made, else a shared empty map; makes nothing.
const Metadata& peek(const void* owner);
/// Destroys the object's metadata, if any.
void release(const void* owner);

} // namespace MetadataTable

} // namespace Quorl

#endif
