#!/usr/bin/env bash
# The extractors against standard programs on the same input of about 100 MB: jank with
# `cut -c11-30`, vemb with `cut --complement -c11-30`, woff with `uniq --all-repeated`
# and smop with `dd`. Checks first that each pair's outputs agree (line ends aside, and
# woff's dash lines read as the empty lines uniq puts between groups), then prints the
# time ratios.
#   bench/extract/run.sh [build-dir] [megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines of letters and digits without blanks, of 0 to 80 characters, in runs of keys that
# repeat in mixed case, so that woff finds runs and the columns start and end anywhere.
python3 - "$mb" > input.txt <<'PY'
import random, string, sys
random.seed(11)
target = int(sys.argv[1]) * 1024 * 1024
chars = string.ascii_letters + string.digits
out, size = [], 0
while size < target:
    base = "".join(random.choice(chars) for _ in range(random.randint(0, 80)))
    for _ in range(random.choice((1, 1, 1, 2, 3))):
        line = base if random.random() < 0.5 else base.swapcase()
        out.append(line); size += len(line) + 1
    if len(out) > 100000:
        sys.stdout.write("\n".join(out) + "\n"); out = []
sys.stdout.write("\n".join(out) + "\n" if out else "")
PY

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

export DOS_SCREEN="$work/screen" DOS_KEYS="" PATH="$work/nobrowser:$PATH"
# The tools end by starting the browser; a stand-in that does nothing keeps it out of the times.
mkdir -p nobrowser && printf '#!/bin/sh\nexit 0\n' > nobrowser/pelk && chmod +x nobrowser/pelk
export DOS_COMSPEC_LOG=/dev/null

all=yes
report() {  # name ours theirs agree
  printf '%-5s %6.2fs  %-5s %6.2fs  ratio %.2f  outputs agree: %s (goal: at most 1.5)\n' \
    "$1" "$2" "$3" "$4" "$(python3 -c "print($2 / $4)")" "$5"
  [[ $5 == yes ]] || all=no
}
same() { if cmp -s "$1" "$2"; then echo yes; else echo NO; fi; }

t1=$(time_of "$build/bin/jank" input.txt 10 20)
t2=$(time_of sh -c 'LC_ALL=C cut -c11-30 input.txt > cut.txt')
tr -d '\r' < input.out > ours.txt
report jank "$t1" cut "$t2" "$(same ours.txt cut.txt)"

t1=$(time_of "$build/bin/vemb" input.txt 10 20)
t2=$(time_of sh -c 'LC_ALL=C cut --complement -c11-30 input.txt > cut.txt')
tr -d '\r' < input.out > ours.txt
report vemb "$t1" cut "$t2" "$(same ours.txt cut.txt)"

rm -f input.out
t1=$(time_of "$build/bin/woff" input.txt 5 20)
t2=$(time_of sh -c 'LC_ALL=C uniq --all-repeated=separate -i -s 5 -w 20 input.txt > uniq.txt')
tr -d '\r' < INPUT.OUT | sed 's/^-\+$//' > ours.txt
report woff "$t1" uniq "$t2" "$(same ours.txt uniq.txt)"

size=$(stat -c %s input.txt)
begin=1000001 length=$((size / 2))
t1=$(time_of "$build/bin/smop" input.txt "$begin" "$length")
t2=$(time_of dd if=input.txt of=dd.txt iflag=skip_bytes,count_bytes skip=$((begin - 1)) count="$length")
report smop "$t1" dd "$t2" "$(same input.out dd.txt)"

printf 'input %s MB, %s lines\n' "$mb" "$(wc -l < input.txt)"
[[ $all == yes ]]
