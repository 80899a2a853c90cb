#!/usr/bin/env bash
# The counters against standard programs on the same text of about 100 MB, results
# checked first, then timed:
#   oxil against `sum -s` (the same byte sum: sum -s folds it to 16 bits, so oxil's sum is
#   folded the same way before they are compared),
#   orty against `sum -s` (its counts checked against `wc -l` for LF and the file's size),
#   druz against `LC_ALL=C wc -w` (text without TABs),
#   hemb against `LC_ALL=C grep -c -F -i` (every line holds the text at most once).
#   bench/count/run.sh [build-dir] [megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# Every run makes a screen of its own, printed when it ends, from which row5 reads.
export DOS_KEYS="" LC_ALL=C

# CR LF lines of words without TABs; "needle" in mixed case at most once a line.
python3 - "$mb" > input.txt <<'PY'
import random, sys
random.seed(3)
target = int(sys.argv[1]) * 1024 * 1024
words = ["alpha", "bravo", "charlie", "delta", "echo", "x", "noodles", "eedle", "12", "#"]
forms = ["needle", "Needle", "NEEDLE"]
out, size = [], 0
while size < target:
    line = " ".join(random.choice(words) for _ in range(random.randint(1, 12)))
    if random.random() < 0.3:
        line += " " + random.choice(forms) + random.choice(["", ".", "s"])
    out.append(line + "\r\n"); size += len(line) + 2
    if len(out) > 100000:
        sys.stdout.write("".join(out)); out = []
sys.stdout.write("".join(out))
PY
size=$(stat -c %s input.txt)

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
# The text a tool left on row 5 of its screen (the headless screen is printed at its end).
row5() { "$@" 2>/dev/null | sed -n 5p | sed 's/^ *//; s/ *$//'; }
status=0
report() {  # report label agree t_tool t_peer goal
  [[ $2 == yes ]] || status=1
  printf '%-6s results agree: %-3s  tool %6.2fs  peer %6.2fs  ratio %5.2f  (goal: at most %s)\n' "$1" "$2" "$3" "$4" \
    "$(python3 -c "print($3 / $4)")" "$5"
}

# oxil: sum -s is the byte sum folded to 16 bits (r = s mod 2^16 + s div 2^16, once more).
oxil=$(row5 "$build/bin/oxil" input.txt | sed 's/Total count: //')
# oxil's sum wraps at 2^32; the file is far too small for that, so it is the whole sum.
folded=$(python3 -c "s=$oxil; r=(s & 0xffff) + (s >> 16); r=(r & 0xffff) + (r >> 16); print(r)")
peer=$(sum -s input.txt | cut -d' ' -f1)
[[ $folded == "$peer" ]] && agree=yes || agree=NO
report oxil "$agree" "$(time_of "$build/bin/oxil" input.txt)" "$(time_of sum -s input.txt)" 1

# orty: the LF count, the CR count (as many) and the total against wc -l and the size.
"$build/bin/orty" input.txt >/dev/null 2>&1 || true
lf=$(sed -n 11p orty.asc | tr -d '\r' | awk '{print $NF}')
cr=$(sed -n 14p orty.asc | tr -d '\r' | awk '{print $NF}')
total=$(tr -d '\r' < orty.asc | awk '{s += $NF} END {print s}')
[[ $lf == "$(wc -l < input.txt)" && $cr == "$lf" && $total == "$size" ]] && agree=yes || agree=NO
report orty "$agree" "$(time_of "$build/bin/orty" input.txt)" "$(time_of sum -s input.txt)" 1.5

# druz against wc -w.
druz=$(row5 "$build/bin/druz" input.txt | sed 's/.*: //')
[[ $druz == "$(wc -w < input.txt)" ]] && agree=yes || agree=NO
report druz "$agree" "$(time_of "$build/bin/druz" input.txt)" "$(time_of wc -w input.txt)" 1

# hemb's grand total against grep -c -F -i.
hemb=$("$build/bin/hemb" input.txt needle 2>/dev/null | sed -n 9p | sed 's/.*= //; s/ *$//')
[[ $hemb == "$(grep -c -F -i needle input.txt)" ]] && agree=yes || agree=NO
# grep's output goes to a file: told to write to /dev/null it stops at the first match.
report hemb "$agree" "$(time_of "$build/bin/hemb" input.txt needle)" \
  "$(time_of sh -c 'grep -c -F -i needle input.txt > grep.count')" 1.5
exit $status
