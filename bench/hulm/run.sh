#!/usr/bin/env bash
# hulm against `find DIR -maxdepth 1 -type f -printf ...` on 10 000 files: the time to
# write the listing, with the names and sizes of both checked equal.
#   bench/hulm/run.sh [build-dir] [files, default 10000]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/D"
for ((i = 0; i < files; i++)); do printf '%*s' $((i % 500)) '' > "$work/D/file number $i.txt"; done
cd "$work"
TIMEFORMAT=%R
export DOS_C="$work" DOS_SCREEN="$work/.screen" TERM=dumb
hulm=$( { time "$build/bin/hulm" 'C:\D' >/dev/null 2>&1; } 2>&1 )
find=$( { time find "$work/D" -maxdepth 1 -type f -printf '%f %s %TY-%Tm-%Td %TH:%TM\n' > find.out; } 2>&1 )
# The same names and sizes: hulm's lines 3 on, name in 1-43 and size in 44-53.
tail -n +3 dsrc.dir | tr -d '\r' | awk '{ n = substr($0, 1, 43); sub(/ +$/, "", n); print n, substr($0, 44, 10) + 0 }' | sort > hulm.names
awk '{ size = $(NF - 2); name = $0; sub(/ [0-9]+ [0-9-]+ [0-9:.]+$/, "", name); print name, size }' find.out | sort > find.names
cmp -s hulm.names find.names || { echo "listings differ" >&2; diff hulm.names find.names | head >&2; exit 1; }
awk -v h="$hulm" -v f="$find" -v n="$files" 'BEGIN {
  if (f < 0.01) f = 0.01
  printf "%d files: hulm %.2f s, find %.2f s, ratio %.1f (goal: within 1.5 times)\n", n, h, f, h / f }'
