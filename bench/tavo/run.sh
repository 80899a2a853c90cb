#!/usr/bin/env bash
# tavo9x against `ls -l` of the same two directories of 2000 files in all, half of the
# names in both (1500 rows: the table holds at most 2048): the time from the start to the
# end on Esc (both listings loaded, paired and drawn once), with the ratio tavo9x / ls.
#   bench/tavo/run.sh [build-dir] [files in all, default 2000] [runs, default 5]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files=$(( ${2:-2000} / 2 ))
runs="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/A" "$work/B"
half=$((files / 2))
for ((i = 0; i < files; i++)); do
  printf 'file %d\r\n' "$i" > "$work/A/F$((100000 + i)).txt"
  # The first half of the target's names are the source's; the rest are its own.
  if ((i < half)); then n=$((100000 + i)); else n=$((200000 + i)); fi
  printf 'file %d\r\n' "$i" > "$work/B/F$n.txt"
done
cd "$work"

best() {  # the best wall time in seconds of `runs` runs of a command
  local best="" t TIMEFORMAT=%R
  for ((r = 0; r < runs; r++)); do
    t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    if [[ -z "$best" ]] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
  done
  echo "$best"
}

export DOS_C="$work" DOS_KEYS="@99999:Esc" DOS_SCREEN="$work/.screen" TERM=dumb
unset COMSPEC
"$build/bin/tavo9x" 'C:\A' 'C:\B' >/dev/null || { echo "tavo9x failed" >&2; exit 1; }
tavo=$(best "$build/bin/tavo9x" 'C:\A' 'C:\B')
ls=$(best ls -l "$work/A" "$work/B")
# Both directories were loaded: the run left no listing behind and ended normally.
[[ ! -e dsrc.dir ]] || { echo "dsrc.dir left behind" >&2; exit 1; }
awk -v t="$tavo" -v l="$ls" -v n="$files" 'BEGIN {
  if (l < 0.01) l = 0.01
  printf "%d files per directory: tavo9x %.2f s, ls -l %.2f s, ratio %.1f (goal: within 3 times)\n", n, t, l, t / l }'
