#!/usr/bin/env bash
# flob against `uniq -i -w 999` on the same input of about 100 MB: checks that the
# outputs agree (line ends aside) and prints the time ratio.
#   bench/flob/run.sh [build-dir] [megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines in runs of repeated keys that differ in case, so both tools drop about half.
python3 - "$mb" > input.txt <<'PY'
import random, sys
random.seed(7)
target = int(sys.argv[1]) * 1024 * 1024
words = ["alpha", "Bravo", "charlie", "DELTA", "echo", "foxtrot", "golf", "hotel"]
out, size, n = [], 0, 0
while size < target:
    base = "%08d %s %s" % (n, random.choice(words), "x" * random.randint(0, 60))
    for _ in range(random.randint(1, 3)):
        line = base if random.random() < 0.5 else base.upper()
        out.append(line); size += len(line) + 1
    n += 1
    if len(out) > 100000:
        sys.stdout.write("\n".join(out) + "\n"); out = []
sys.stdout.write("\n".join(out) + "\n" if out else "")
PY

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

export DOS_SCREEN="$work/screen" DOS_KEYS=""
t_flob=$(time_of "$build/bin/flob" input.txt 0 /N)
t_uniq=$(time_of sh -c 'LC_ALL=C uniq -i -w 999 input.txt > uniq.txt')
tr -d '\r' < input.out > flob.txt
if cmp -s flob.txt uniq.txt; then agree=yes; else agree=NO; fi
printf 'input %s MB, %s lines; outputs agree: %s\n' "$mb" "$(wc -l < input.txt)" "$agree"
printf 'flob %.2fs  uniq %.2fs  ratio %.2f (goal: at most 1.5)\n' "$t_flob" "$t_uniq" "$(python3 -c "print($t_flob / $t_uniq)")"
[[ $agree == yes ]]
