// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_FILEFORMAT_H
#define QUORL_FORMAT_FILEFORMAT_H

// The constants that the writer and the reader of network files share.
namespace Quorl::FileFormat {

/// The value of the "format" key that marks a network file.
inline constexpr const char* kFormatName = "quorl-network";
/// The value of the "format" key that marks a fragment: nodes copied to paste.
inline constexpr const char* kFragmentFormatName = "quorl-fragment";
/// The version this library writes and the newest it reads.
inline constexpr int kVersion = 2;
/// The first version, whose files any layout of keys may hold.
inline constexpr int kFirstVersion = 1;

/// How many levels below the root node a file may nest nodes (the root's own
/// nodes are one level below it). Reading and writing keep the nodes they are
/// in on stacks of their own, so the bound is not about the call stack: it is
/// ten times the deepest nesting hosts build, and refuses a file that nests
/// far beyond any network while its nodes cost no more memory per level than
/// the nodes of a wide network.
inline constexpr int kMaxNodeDepth = 1000000;
/// How deep a version 1 file may nest nodes. Such files are read from a parsed
/// document by a builder that recurses once per level, and no writer ever made
/// one deeper than this.
inline constexpr int kMaxVersionOneNodeDepth = 1000;
/// The JSON nesting a version 1 file needs, which bounds the parser that holds
/// the whole document: the top-level object, the root node, three levels per
/// node level (compound, node list, node), and below the deepest node its
/// compound, a port list, a port and a text object; a version 2 port's extra
/// object holds a metadata object with its values.
inline constexpr int kMaxJsonDepth = 2 + 3 * kMaxVersionOneNodeDepth + 6;

} // namespace Quorl::FileFormat

#endif
