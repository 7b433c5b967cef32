#!/usr/bin/env bash
# Checks that the folders include only their own folder and the layers below them (the order
# below, bottom first; folders on one line are one layer and do not include each other), and
# that the folders kept apart inside a layer never include the other. The few upward includes
# that remain are listed in scripts/include-exceptions.txt, each with its reason. First it plants
# an include that breaks each rule in a scratch tree and checks that each is caught.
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

# messaging/ has floors of its own, checked the same way between its subfolders: shared pieces
# low, the features above them, and home/ on top, the only folder that includes feature screens
# (a screen opens another folder's screen through messaging/routes).
messaging_layers=(
  "config spelling views log routes"
  "util navigation"
  "custom teams"
  "cells viewers"
  "chat"
  "conversations session calls whiteboard managers search"
  "contacts rooms notifications history"
  "settings"
  "home"
)

# Inside a layer, "FOLDER>OTHER": FOLDER never includes OTHER (the messaging client never
# includes the chat kit that is built over it).
apart=(
  "platform/im>platform/chatkit"
)

# Prints one line per include that breaks the order and is not an exception; answers 1 if any.
# One grep reads every include line and one awk judges them all.
check_tree() {
  local root=$1 exceptions=$2
  local folders="${layers[*]} tests"
  local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\\.\\./)*(${folders// /|})/"
  local ordered inner
  ordered=$(printf '%s;' "${layers[@]}")
  inner=$(printf '%s;' "${messaging_layers[@]}")
  (cd "$root" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" ${layers[*]} 2>/dev/null || true) |
    awk -v ordered="$ordered" -v inner="$inner" -v apart="${apart[*]}" -v exceptions="$exceptions" '
      BEGIN {
        n = split(ordered, layer, ";")
        for (i = 1; i <= n; i++) {
          m = split(layer[i], folder, " ")
          for (j = 1; j <= m; j++) level[folder[j]] = i
        }
        level["tests"] = n + 1
        n = split(inner, layer, ";")
        for (i = 1; i <= n; i++) {
          m = split(layer[i], folder, " ")
          for (j = 1; j <= m; j++) innerLevel[folder[j]] = i
        }
        kept = split(apart, pair, " ")
        for (i = 1; i <= kept; i++) {
          split(pair[i], ends, ">")
          keptFrom[i] = ends[1] "/"; keptTo[i] = ends[2] "/"
        }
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
        if ((file " -> " included) in allowed) next
        for (i = 1; i <= kept; i++) {
          if (index(file, keptFrom[i]) == 1 && index(included, keptTo[i]) == 1) {
            print file ":" line ": " substr(keptFrom[i], 1, length(keptFrom[i]) - 1) " includes " \
              substr(keptTo[i], 1, length(keptTo[i]) - 1) ", which it is kept apart from (" included ")"
            found = 1
            next
          }
        }
        if (from == "messaging" && to == "messaging") {
          # FILE and INCLUDED both under messaging/: judged by their subfolders
          split(file, fileParts, "/"); split(included, includedParts, "/")
          from = fileParts[2]; to = includedParts[2]
          if (!(from in innerLevel) || !(to in innerLevel)) {
            print file ":" line ": messaging/" (from in innerLevel ? to : from) " is in no floor of messaging/ (" included ")"
            found = 1
            next
          }
          if (from == to || innerLevel[to] < innerLevel[from]) next
          print file ":" line ": messaging/" from " includes messaging/" to " (" included ")"
          found = 1
          next
        }
        if (from == to || level[to] < level[from]) next
        print file ":" line ": " from " includes " to " (" included ")"
        found = 1
      }
      END { exit found }'
}

exceptions="$here/include-exceptions.txt"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/foundation" "$scratch/platform/im" "$scratch/messaging/session" "$scratch/messaging/calls"
printf '#include "app/Planted.h"\n' >"$scratch/foundation/Planted.cpp"
printf '#include "platform/chatkit/Planted.h"\n' >"$scratch/platform/im/Planted.cpp"
printf '#include "messaging/home/Planted.h"\n' >"$scratch/messaging/session/Planted.cpp"
printf '#include "messaging/session/Planted.h"\n' >"$scratch/messaging/calls/Planted.cpp"
caught=$(check_tree "$scratch" /dev/null || true)
for planted in "foundation/Planted.cpp (foundation -> app)" "platform/im/Planted.cpp (platform/im -> platform/chatkit)" \
  "messaging/session/Planted.cpp (messaging/session -> messaging/home)" \
  "messaging/calls/Planted.cpp (messaging/calls -> messaging/session, one floor)"; do
  if ! grep -q "^${planted%% *}:" <<<"$caught"; then
    echo "include check: a planted include in ${planted} went unnoticed" >&2
    exit 1
  fi
done

root=${1:-$(cd "$here/.." && pwd)}
if ! check_tree "$root" "$exceptions"; then
  echo "include check: the includes above climb the layers or cross into a folder kept apart; hand what is" \
    "needed down through a hook (foundation/AppServices.h) or move the file to where it belongs" >&2
  exit 1
fi
echo "include check: every folder (and every folder of messaging/) includes only its own layer and those" \
  "below, and none a folder kept apart from it, with $(grep -cE '^[^#[:space:]]' "$exceptions") listed exceptions"
