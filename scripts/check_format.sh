#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says, with
# clang-format 14 (another version may lay the same options out otherwise):
# prints each place that differs and fails if there is one. Changes no file.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "check_format.sh needs clang-format 14 (Debian's clang-format-14)" >&2
  exit 2
fi
git ls-files -z "*.cpp" "*.h" | xargs -0 "$format" --dry-run --Werror
