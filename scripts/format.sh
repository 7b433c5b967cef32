#!/usr/bin/env bash
# Checks that the project's C++ sources follow .clang-format; `--fix` rewrites them in place.
# The files are those git knows of (tracked, or new and not ignored), so build/ never counts.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
case "${1:-}" in
  "") ;;
  --fix) mode=fix ;;
  *) echo "usage: scripts/format.sh [--fix]" >&2; exit 2 ;;
esac

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  '*.cpp' '*.h' '*.hpp' ':(exclude)third_party/**')

if [ "$mode" = fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format: the files above do not follow .clang-format; scripts/format.sh --fix rewrites them" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
