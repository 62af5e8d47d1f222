#!/usr/bin/env sh
# Fails when a C++ file of the source tree differs from what .clang-format makes of it.
set -eu
cd "$(dirname "$0")/.."
find src platform tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
