#!/usr/bin/env bash
# tewk copying 1000 files of 1 MB from one command file, against one `cp` of all of them;
# the copies checked equal.
#   bench/tewk/run.sh [build-dir] [files, default 1000]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/A" "$work/B" "$work/C"
head -c 1048576 /dev/urandom > "$work/one.bin"
for ((i = 0; i < files; i++)); do cp "$work/one.bin" "$work/A/F$i.bin"; printf 'copy C:\\A\\F%d.bin,C:\\B\\F%d.bin\r\n' "$i" "$i"; done > "$work/cmd.txt"
cd "$work"
TIMEFORMAT=%R
export DOS_C="$work" DOS_SCREEN="$work/.screen" TERM=dumb
tewk=$( { time "$build/bin/tewk" cmd.txt >/dev/null 2>&1; } 2>&1 )
cp=$( { time cp "$work"/A/* "$work/C/"; } 2>&1 )
diff -rq "$work/B" "$work/C" >/dev/null || { echo "copies differ" >&2; exit 1; }
awk -v t="$tewk" -v c="$cp" -v n="$files" 'BEGIN {
  if (c < 0.01) c = 0.01
  printf "%d files of 1 MB: tewk %.2f s, cp %.2f s, ratio %.1f (goal: within 1.5 times)\n", n, t, c, t / c }'
