#!/usr/bin/env bash
# Checks that the folders include only their own folder and the layers below them (the order
# below, bottom first; folders on one line are one layer and do not include each other). The
# few upward includes that remain are listed in scripts/include-exceptions.txt, each with its
# reason. First it plants an upward include in a scratch tree and checks that it is caught.
# Usage: scripts/check-includes.sh [ROOT]   (default: the repository)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

layers=(
  "platform"
  "foundation"
  "library records messaging"
  "api"
  "voice"
  "download"
  "study"
  "account"
  "books classes"
  "app"
  "fixtures"
  "device"
)

# Prints one line per include that breaks the order and is not an exception; answers 1 if any.
# One grep reads every include line and one awk judges them all.
check_tree() {
  local root=$1 exceptions=$2
  local folders="${layers[*]} tests"
  local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\\.\\./)*(${folders// /|})/"
  local ordered
  ordered=$(printf '%s;' "${layers[@]}")
  (cd "$root" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" ${layers[*]} 2>/dev/null || true) |
    awk -v ordered="$ordered" -v exceptions="$exceptions" '
      BEGIN {
        n = split(ordered, layer, ";")
        for (i = 1; i <= n; i++) {
          m = split(layer[i], folder, " ")
          for (j = 1; j <= m; j++) level[folder[j]] = i
        }
        level["tests"] = n + 1
        while ((getline entry < exceptions) > 0) {
          sub(/[[:space:]]*:.*$/, "", entry)
          allowed[entry] = 1
        }
      }
      {
        # FILE:LINE:TEXT, where FILE and LINE hold no colon
        colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
        colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
        from = file; sub(/\/.*/, "", from)
        included = text; sub(/^[^"<]*["<]/, "", included); sub(/[">].*$/, "", included)
        while (substr(included, 1, 3) == "../") included = substr(included, 4)
        to = included; sub(/\/.*/, "", to)
        if (from == to || level[to] < level[from]) next
        if ((file " -> " included) in allowed) next
        print file ":" line ": " from " includes " to " (" included ")"
        found = 1
      }
      END { exit found }'
}

exceptions="$here/include-exceptions.txt"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/foundation" "$scratch/app"
printf '#include "app/Planted.h"\n' >"$scratch/foundation/Planted.cpp"
if check_tree "$scratch" /dev/null >/dev/null; then
  echo "include check: a planted upward include (foundation -> app) went unnoticed" >&2
  exit 1
fi

root=${1:-$(cd "$here/.." && pwd)}
if ! check_tree "$root" "$exceptions"; then
  echo "include check: the includes above climb the layers; hand what is needed down through a hook" \
    "(foundation/AppServices.h) or move the file to the layer it belongs to" >&2
  exit 1
fi
echo "include check: every folder includes only its own layer and those below, with $(grep -cE '^[^#[:space:]]' "$exceptions") listed exceptions"
