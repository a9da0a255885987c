#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says, with
# clang-format 14 (another version may lay the same options out otherwise):
# prints each place that differs and fails if there is one. Changes no file.
# With --apply, lays every tracked C++ file out so instead (one pass is enough:
# the check passes after it).
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "check_format.sh needs clang-format 14 (Debian's clang-format-14)" >&2
  exit 2
fi
case "${1:-}" in
  "") git ls-files -z "*.cpp" "*.h" | xargs -0 "$format" --dry-run --Werror ;;
  --apply) git ls-files -z "*.cpp" "*.h" | xargs -0 "$format" -i ;;
  *) echo "usage: scripts/check_format.sh [--apply]" >&2; exit 2 ;;
esac
