#!/usr/bin/env bash
# Fails (and lists the files) when a C++ source differs from what clang-format makes of it
# with the repository's .clang-format. Table files (*.inc) are not formatted.
# With --fix the files are formatted in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "clang-format is missing: bash scripts/install-deps.sh installs it" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$CLANG_FORMAT" -i "${files[@]}"
  exit 0
fi
# One run over every file; each difference is reported as "<file>:<line>:<col>: error: ...".
if out=$("$CLANG_FORMAT" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} files as clang-format writes them"
  exit 0
fi
mapfile -t bad < <(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
  printf '%s\n' "$out"
  exit 1
fi
printf 'not formatted: %s\n' "${bad[@]}"
echo "${#bad[@]} file(s) differ from clang-format; run: bash scripts/check-format.sh --fix"
exit 1
