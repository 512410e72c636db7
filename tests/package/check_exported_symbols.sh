#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
# Usage: check_exported_symbols.sh LIBRARY
# Fails when the library exports a symbol outside the namespace Quorl.
set -euo pipefail
symbols=$(nm -D --defined-only "$1" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' | c++filt)
foreign=$(printf '%s\n' "$symbols" | grep -v -E '(^|[ (])Quorl::' || true)
if [ -n "$foreign" ]; then
    echo "symbols outside namespace Quorl:"
    printf '%s\n' "$foreign"
    exit 1
fi
echo "$(printf '%s\n' "$symbols" | wc -l) exported symbols, all in namespace Quorl"
