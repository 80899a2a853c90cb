#!/usr/bin/env bash
# flob against `uniq -i -w N` on the same inputs: about 100 MB of long lines and 4.5
# million short lines, each with the whole line as the key (N = 999) and with a key of
# four characters. The outputs are checked to agree (line ends aside) before anything is
# timed; then both run in turn, three times each, and the medians give the ratio.
#   bench/flob/run.sh [build-dir] [megabytes of long lines] [short lines]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
short="${3:-4500000}"
[[ -x $build/bin/flob ]] || { echo "no $build/bin/flob: build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Long lines in runs of repeated keys that differ in case, so both tools drop about half.
python3 - "$mb" > long.txt <<'PY'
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

# Short lines (4 to 12 characters): runs that share their first four characters, with
# tails of random length in either case, so the two keys thin them differently.
python3 - "$short" > short.txt <<'PY'
import random, sys
random.seed(11)
total = int(sys.argv[1])
out, lines, n = [], 0, 0
while lines < total:
    base = "%04d" % (n % 10000)
    for _ in range(random.randint(1, 3)):
        if lines == total: break
        tail = "abcdefgh"[:random.randint(0, 8)]
        out.append(base + (tail if random.random() < 0.5 else tail.upper())); lines += 1
    n += 1
    if len(out) > 100000:
        sys.stdout.write("\n".join(out) + "\n"); out = []
sys.stdout.write("\n".join(out) + "\n" if out else "")
PY

export DOS_SCREEN="$work/screen" DOS_KEYS="" LC_ALL=C

seconds() {  # runs a command, prints its seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

status=0
printf '%-7s %9s %5s %8s %8s %7s  %s\n' input lines key flob uniq ratio agree
for input in long short; do
  for key in 999 4; do
    flob_args=("$input.txt" 0); [[ $key == 999 ]] || flob_args+=("$key")
    "$build/bin/flob" "${flob_args[@]}" /N >/dev/null 2>&1
    uniq -i -w "$key" "$input.txt" > uniq.txt
    if tr -d '\r' < "$input.out" | cmp -s - uniq.txt; then agree=yes; else agree=NO; status=1; fi
    tf=(); tu=()
    for _ in 1 2 3; do
      tf+=("$(seconds "$build/bin/flob" "${flob_args[@]}" /N)")
      tu+=("$(seconds sh -c "uniq -i -w $key $input.txt > uniq.txt")")
    done
    f=$(median "${tf[@]}"); u=$(median "${tu[@]}")
    printf '%-7s %9d %5s %7.2fs %7.2fs %7.2f  %s\n' "$input" "$(wc -l < "$input.txt")" "$key" "$f" "$u" \
      "$(python3 -c "print($f / $u)")" "$agree"
    rm -f "$input.out" uniq.txt
  done
done
echo "goal: flob at most 1.0 times uniq's time on every input"
exit $status
