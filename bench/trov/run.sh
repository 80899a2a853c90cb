#!/usr/bin/env bash
# trovt and trovb against `sed -i` on the same text of about 100 MB with CR LF line ends:
# checks that the results agree byte for byte and prints the time ratios.
#   bench/trov/run.sh [build-dir] [megabytes]
# trovt (without and with /C) against `LC_ALL=C sed -i 's/needle/pin/gI'` (and without I),
# with occurrences dense; trovb /C with a replacement of the same length against
# `sed -i 's/needle/thread/g'`, with occurrences dense and with one a megabyte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines of words; "needle" in mixed case about once in 60 bytes (dense), or once a
# megabyte (rare).
make_text() {  # make_text dense|rare > file
  python3 - "$mb" "$1" <<'PY'
import random, sys
random.seed(11)
target, mode = int(sys.argv[1]) * 1024 * 1024, sys.argv[2]
words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "needl", "eedle"]
forms = ["needle", "Needle", "NEEDLE", "neeDle"]
out, size, next_rare = [], 0, 0
while size < target:
    line = " ".join(random.choice(words) for _ in range(random.randint(2, 14)))
    if mode == "dense":
        if random.random() < 0.9:
            cut = random.randint(0, len(line))
            line = line[:cut] + random.choice(forms) + line[cut:]
    elif size >= next_rare:
        line += " needle"
        next_rare += 1024 * 1024
    out.append(line + "\r\n"); size += len(line) + 2
    if len(out) > 100000:
        sys.stdout.write("".join(out)); out = []
sys.stdout.write("".join(out))
PY
}

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

export DOS_SCREEN="$work/screen" DOS_KEYS="" LC_ALL=C
status=0
compare() {  # compare label tool-file sed-file t_tool t_sed goal-text
  local agree=yes
  cmp -s "$2" "$3" || { agree=NO; status=1; }
  printf '%-34s outputs agree: %-3s  tool %6.2fs  sed %6.2fs  ratio %5.2f  (%s)\n' "$1" "$agree" "$4" "$5" \
    "$(python3 -c "print($4 / $5)")" "$6"
}

make_text dense > dense.txt
make_text rare > rare.txt
printf 'input %s MB of CR LF text; dense: %s occurrences, rare: %s\n' "$mb" \
  "$(grep -o -i needle dense.txt | wc -l)" "$(grep -o -i needle rare.txt | wc -l)"

cp dense.txt t.txt; cp dense.txt s.txt
t1=$(time_of "$build/bin/trovt" t.txt needle pin)
t2=$(time_of sed -i 's/needle/pin/gI' s.txt)
compare "trovt, without case" t.txt s.txt "$t1" "$t2" "goal: at most 1.5"

cp dense.txt t.txt; cp dense.txt s.txt
t1=$(time_of "$build/bin/trovt" t.txt needle pin /C)
t2=$(time_of sed -i 's/needle/pin/g' s.txt)
compare "trovt /C" t.txt s.txt "$t1" "$t2" "goal: at most 1.5"

for kind in dense rare; do
  cp "$kind.txt" b.txt; cp "$kind.txt" s.txt
  t1=$(time_of "$build/bin/trovb" b.txt needle thread /C)
  t2=$(time_of sed -i 's/needle/thread/g' s.txt)
  goal="goal: at most 0.2 where rare"
  compare "trovb /C, same length, $kind" b.txt s.txt "$t1" "$t2" "$goal"
done
exit $status
