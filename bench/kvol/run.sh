#!/usr/bin/env bash
# kvol against `LC_ALL=C sort -s` (one thread, the same key) on the same inputs: checks that
# the outputs agree (line ends aside) and prints the time ratio and the peak memory of both.
#   bench/kvol/run.sh [build-dir] [line counts...]
# The default counts are 10000, 100000 and the largest count kvol's limits allow for these
# lines: 10 characters each, sorted on "0 10" (one segment of 10 characters), so 701 runs of
# 2510 keys, or what fits in 16777215 bytes (11 bytes a line), whichever is smaller.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
counts=("$@")
if [[ ${#counts[@]} -eq 0 ]]; then
  runs_limit=$((701 * (32640 / 13)))
  size_limit=$((16777215 / 11))
  counts=(10000 100000 $((runs_limit < size_limit ? runs_limit : size_limit)))
fi
kvol="$build/bin/kvol"
[[ -x $kvol ]] || { echo "no $kvol: build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOS_SCREEN="$work/screen" DOS_KEYS="" LC_ALL=C

# Runs a command, prints "seconds peak-KiB".
measure() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(python3 -c "print('%.3f' % ($end - $start))") $(cat "$work/time.txt")"
}

# Distinct keys once case is folded (no ties, so the stable orders of both agree for /R
# too), each letter in a random case.
generate() {
  python3 - "$1" <<'PY'
import random, string, sys
n = int(sys.argv[1])
random.seed(5)
up, low = string.ascii_uppercase, string.ascii_lowercase
out = []
for v in random.sample(range(26 ** 10), n):
    chars = []
    for _ in range(10):
        v, d = divmod(v, 26)
        chars.append(up[d] if random.random() < 0.5 else low[d])
    out.append("".join(chars))
sys.stdout.write("\n".join(out) + "\n")
PY
}

status=0
printf '%9s %-4s %9s %9s %7s %11s %11s  %s\n' lines key kvol sort ratio kvol-KiB sort-KiB agree
for n in "${counts[@]}"; do
  generate "$n" > data.txt
  for variant in asc desc; do
    if [[ $variant == asc ]]; then kopt="/NO"; sopt=(); else kopt="/R/NO"; sopt=(-r); fi
    read -r tk mk < <(measure "$kvol" data.txt 0 10 "$kopt")
    read -r ts ms < <(measure sort -s -f --parallel=1 -t $'\x01' -k1.1,1.10 "${sopt[@]}" -o sort.txt data.txt)
    tr -d '\r' < data.out > kvol.txt
    if cmp -s kvol.txt sort.txt; then agree=yes; else agree=NO; status=1; fi
    printf '%9d %-4s %8.2fs %8.2fs %7.2f %11d %11d  %s\n' "$n" "$variant" "$tk" "$ts" \
      "$(python3 -c "print($tk / max($ts, 0.001))")" "$mk" "$ms" "$agree"
    rm -f data.out kvol.txt sort.txt
  done
done
echo "goal: kvol within 2 times of sort's time, and at most 1.2 times at the largest count"
exit $status
