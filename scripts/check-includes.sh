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
check_tree() {
  local root=$1 exceptions=$2
  local -A level=()
  local i folder
  for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do level[$folder]=$i; done
  done
  level[tests]=${#layers[@]}
  local folders=${!level[*]}
  local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\\.\\./)*(${folders// /|})/"
  local found=0 file line target from to
  while IFS=: read -r file line target; do
    from=${file%%/*}
    to=$(sed -E 's/^[^"<]*["<](\.\.\/)*([a-z]+)\/.*/\2/' <<<"$target")
    [ "$from" = "$to" ] && continue
    ((level[$to] < level[$from])) && continue
    local included
    included=$(sed -E 's/^[^"<]*["<](\.\.\/)*([^">]+)[">].*/\2/' <<<"$target")
    if grep -qxF "$file -> $included" < <(sed -E 's/[[:space:]]*:.*$//' "$exceptions"); then
      continue
    fi
    echo "$file:$line: $from includes $to ($included)"
    found=1
  done < <(cd "$root" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" ${folders/tests/} 2>/dev/null || true)
  return $found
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
