#!/usr/bin/env bash
# tavo9x's Alt-F3 copying every newer file, against a shell loop of one `cp -p` per file
# and one `cp -p` of all: 1000 files of 10 KB that the target lacks.
#   bench/tavo/copy.sh [build-dir] [files, default 1000]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/A"
block=$(head -c 10240 /dev/zero | tr '\0' 'x')
for ((i = 0; i < files; i++)); do printf '%s' "$block" > "$work/A/F$((100000 + i)).txt"; done
cd "$work"
TIMEFORMAT=%R

fresh() { rm -rf "$work/B"; mkdir -p "$work/B"; }

fresh
export DOS_C="$work" DOS_SCREEN="$work/.screen" TERM=dumb
unset COMSPEC
# The keys are held back from the loading polls and from the poll after every file.
tavo=$( { time DOS_KEYS="@999999:Alt-F3 @999999:y @999999:Esc" "$build/bin/tavo9x" 'C:\A' 'C:\B' >/dev/null 2>&1; } 2>&1 )
copied=$(ls "$work/B" | wc -l)
[[ "$copied" -eq "$files" ]] || { echo "tavo9x copied $copied of $files files" >&2; exit 1; }
cmp -s "$work/A/F100000.txt" "$work/B/F100000.txt" || { echo "copy differs" >&2; exit 1; }

fresh
loop=$( { time (for f in "$work"/A/*; do cp -p "$f" "$work/B/"; done); } 2>&1 )
fresh
all=$( { time cp -p "$work"/A/* "$work/B/"; } 2>&1 )
awk -v t="$tavo" -v l="$loop" -v a="$all" -v n="$files" 'BEGIN {
  printf "%d files of 10 KB: tavo9x Alt-F3 %.2f s, cp -p per file %.2f s, one cp -p %.2f s; ratio to the loop %.1f (goal: within 3 times)\n", n, t, l, a, t / l }'
