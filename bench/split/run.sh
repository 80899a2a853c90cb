#!/usr/bin/env bash
# The splitter, the bit padder, the justifiers and the line totals against standard
# programs on the same input of about 100 MB: gwim with `split -C` and `split -b`, kesp /u
# with `tr`, tumsobek with `sed`, valorbek with a two-pass awk, brav with `wc -lL`. Checks
# first that each pair's outputs agree, then prints the time ratios.
#   bench/split/run.sh [build-dir] [megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# CR LF lines of 0 to 120 characters with leading and trailing blanks and TABs here and
# there, and bytes above 127 for the bit padder.
python3 - "$mb" > input.txt <<'PY'
import random, sys
random.seed(5)
target = int(sys.argv[1]) * 1024 * 1024
words = ["alpha", "Bravo", "charlie", "DELTA", "\xe9cho", "foxtrot", "golf"]
out, size = [], 0
while size < target:
    line = " ".join(random.choice(words) for _ in range(random.randint(0, 15)))
    line = random.choice(["", "  ", "\t", " \t "]) + line + random.choice(["", " ", "  "])
    out.append(line); size += len(line) + 2
    if len(out) > 100000:
        sys.stdout.buffer.write(("\r\n".join(out) + "\r\n").encode("latin-1")); out = []
sys.stdout.buffer.write((("\r\n".join(out) + "\r\n") if out else "").encode("latin-1"))
PY

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
export DOS_SCREEN="$work/screen" DOS_KEYS="" DOS_COMSPEC_LOG=/dev/null

all=yes
report() {  # name ours peer theirs agree goal
  printf '%-9s %6.2fs  %-6s %6.2fs  ratio %.2f  outputs agree: %s (goal: at most %s)\n' \
    "$1" "$2" "$3" "$4" "$(python3 -c "print($2 / $4)")" "$5" "$6"
  [[ $5 == yes ]] || all=no
}
same_segments() {  # our base, their prefix
  local n=0 ok=yes
  for theirs in "$2"*; do
    ours=$(printf '%s.%03d' "$1" "$n")
    cmp -s "$ours" "$theirs" || ok=NO
    n=$((n + 1))
  done
  [[ -e $(printf '%s.%03d' "$1" "$n") ]] && ok=NO
  echo $ok
}

mkdir t && cd t && cp ../input.txt data.txt
t1=$(time_of "$build/bin/gwim" data.txt 1000000)
t2=$(time_of split -C 1000000 data.txt theirs.)
report gwim "$t1" split "$t2" "$(same_segments data theirs.)" 1.5
cd .. && rm -rf t

mkdir b && cd b && cp ../input.txt data.txt
t1=$(time_of "$build/bin/gwim" data.txt 1000000 /B)
t2=$(time_of split -b 1000000 data.txt theirs.)
report "gwim /B" "$t1" split "$t2" "$(same_segments data theirs.)" 1.5
cd .. && rm -rf b

cp input.txt pad.txt
t1=$(time_of "$build/bin/kesp" pad.txt /u)
t2=$(time_of sh -c "LC_ALL=C tr '\200-\377' '\000-\177' < input.txt > tr.txt")
if cmp -s pad.txt tr.txt; then agree=yes; else agree=NO; fi
report "kesp /u" "$t1" tr "$t2" "$agree" 1.5

cp input.txt left.txt
t1=$(time_of "$build/bin/tumsobek" left.txt)
t2=$(time_of sh -c "LC_ALL=C sed -E 's/^[ \t]+//' input.txt > sed.txt")
if cmp -s left.txt sed.txt; then agree=yes; else agree=NO; fi
report tumsobek "$t1" sed "$t2" "$agree" 1.5

cp input.txt right.txt
t1=$(time_of "$build/bin/valorbek" right.txt)
t2=$(time_of sh -c "LC_ALL=C awk 'BEGIN { RS = \"\\r\\n\" }
  NR == FNR { sub(/[ \\t]+\$/, \"\"); if (length(\$0) > w) w = length(\$0); next }
  { sub(/[ \\t]+\$/, \"\"); printf \"%*s\\r\\n\", w, \$0 }' input.txt input.txt > awk.txt")
if cmp -s right.txt awk.txt; then agree=yes; else agree=NO; fi
report valorbek "$t1" awk "$t2" "$agree" 1.5

# wc -L widens TABs and gives bytes above 127 no width: the LF input has neither.
tr -d '\r' < input.txt | tr '\t\351' ' e' > lf.txt
env -u DOS_SCREEN "$build/bin/brav" lf.txt > brav.txt  # a session of its own prints its screen
ours="$(sed -n 's/.*Total lines in file: \([0-9]*\).*/\1/p' brav.txt) $(sed -n 's/.*Maximum line length: \([0-9]*\).*/\1/p' brav.txt)"
theirs="$(LC_ALL=C wc -lL < lf.txt | awk '{ print $1, $2 }')"
if [[ $ours == "$theirs" ]]; then agree=yes; else agree=NO; fi
t1=$(time_of "$build/bin/brav" lf.txt)
t2=$(time_of sh -c 'LC_ALL=C wc -lL lf.txt')
report brav "$t1" wc "$t2" "$agree" 0.5

printf 'input %s MB, %s lines\n' "$mb" "$(wc -l < input.txt)"
[[ $all == yes ]]
