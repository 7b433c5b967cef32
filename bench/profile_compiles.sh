#!/usr/bin/env bash
# Where a build's compile time goes: every translation unit of a configured build folder (or
# every Nth) compiled again, outside ninja and ccache, each timed in CPU seconds (user +
# system); then the headers they include, each compiled alone with the same flags and weighed by
# how many of the timed units include it. In a unity build a unit is a batch of sources.
#   bench/profile_compiles.sh BUILD_DIR [EVERY_NTH] [JOBS]
# BUILD_DIR is a configured preset's folder (build/dev, build/asan, ...: `cmake --preset NAME`
# is enough, nothing needs building). Prints the mean CPU per unit and per source, the 20
# costliest units and the 20 costliest headers: a header's cost is its compile alone, its
# weight that cost times the units that include it (the headers it includes in turn are in its
# own cost, so weights overlap: read them as a ranking, not a sum). Run it on a quiet machine
# with JOBS at most the number of cores (default: all), or the times grow with the load.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: bench/profile_compiles.sh BUILD_DIR [EVERY_NTH] [JOBS]}
every=${2:-1}
jobs=${3:-$(nproc)}
commands=$build/compile_commands.json
[ -f "$commands" ] || { echo "no $commands: configure the preset first" >&2; exit 1; }

work=$(mktemp -d /tmp/parlivo-profile-XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$PWD

# One line per compile: its folder, then its command; CMake writes one key a line.
awk -v every="$every" '
  function value(line) {
    sub(/^ *"[a-z]+": "/, "", line); sub(/",?$/, "", line)
    gsub(/\\\\/, "\001", line); gsub(/\\"/, "\"", line); gsub(/\001/, "\\", line)
    return line
  }
  /"directory":/ { dir = value($0) }
  /"command":/ { if (n++ % every == 0) print dir "\t" value($0) }
' "$commands" >"$work/commands"

# Compiles line $1 of the commands into the work folder; writes its CPU seconds, its source and
# the header tree (-H: one dot per level) beside it.
cat >"$work/compile.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
work=$1 n=$2
IFS=$'\t' read -r dir cmd < <(sed -n "${n}p" "$work/commands")
source=${cmd##* }
cmd=$(sed -E 's/ -o [^ ]+/ -o \/dev\/null/' <<<"$cmd")
cd "$dir"
/usr/bin/time -f "%U %S" -o "$work/$n.time" bash -c "$cmd -H 2>'$work/$n.tree'"
read -r user sys <"$work/$n.time"
# A unity build's batch stands for the sources it includes.
sources=1
[[ $source != */unity/* ]] || sources=$(grep -c '^#include' "$source")
echo "$user $sys $source $sources" >"$work/$n.time"
EOF
chmod +x "$work/compile.sh"

count=$(wc -l <"$work/commands")
echo "compiling $count units of $build, $jobs at a time (load $(cut -d' ' -f1-3 /proc/loadavg))"
seq "$count" | xargs -P "$jobs" -I{} "$work/compile.sh" "$work" {}
cat "$work"/*.time | awk '{ printf "%.2f %s %d\n", $1 + $2, $3, $4 }' | sort -rn >"$work/sources"

awk '{ sum += $1; sources += $3 }
  END { printf "%d translation units of %d sources, %.0f CPU-s in all, %.2f CPU-s mean per unit, %.2f per source\n",
               NR, sources, sum, sum / NR, sum / sources }' "$work/sources"
echo "costliest translation units (CPU-s, sources in it):"
head -20 "$work/sources" | sed "s|$root/||; s/^/  /"

# The headers worth weighing: the project's own and what they include from outside it, each
# counted once per unit that includes it.
for tree in "$work"/*.tree; do
  awk -v root="$root/" '
    /^\.+ / {
      depth = length($1); header = $2; parent = depth == 1 ? "" : stack[depth - 1]; stack[depth] = header
      own = index(header, root) == 1
      if (header ~ /\.cpp$/) next  # a unity batch'\''s sources
      if (own || parent == "" || index(parent, root) == 1) print (own ? substr(header, length(root) + 1) : header)
    }' "$tree" | sort -u
done | sort | uniq -c | sort -rn >"$work/includers"

flags=$(head -1 "$work/commands" | cut -f2 | sed -E 's/ -o [^ ]+//; s/ -c [^ ]+$//')
flags=${flags#* }
compiler=$(head -1 "$work/commands" | cut -f2 | cut -d' ' -f1)
cat >"$work/header.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
header=\$2
cd "$root"
/usr/bin/time -f "%U %S" -o "\$1" $compiler $flags -x c++ -o /dev/null -c - <<<"#include \"\$header\"" 2>/dev/null || true
EOF
chmod +x "$work/header.sh"
awk '{ print NR, $1, $2 }' "$work/includers" >"$work/headers"
echo "weighing $(wc -l <"$work/headers") headers"
while read -r n uses header; do printf '%s\0%s\0' "$work/h$n.time" "$header"; done <"$work/headers" |
  xargs -0 -n 2 -P "$jobs" "$work/header.sh"
while read -r n uses header; do
  [ -s "$work/h$n.time" ] || continue
  read -r user sys <"$work/h$n.time"
  awk -v u="$user" -v s="$sys" -v n="$uses" -v h="$header" 'BEGIN { printf "%.1f %.2f %d %s\n", (u + s) * n, u + s, n, h }'
done <"$work/headers" | sort -rn >"$work/weights"
echo "costliest headers (weight = CPU-s alone x units including it):"
head -20 "$work/weights" | awk '{ printf "  %8.1f  %5.2f s x %4d  %s\n", $1, $2, $3, $4 }'
