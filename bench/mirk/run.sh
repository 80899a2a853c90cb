#!/usr/bin/env bash
# mirk /D/O against `LC_ALL=C grep -F -i -o -b` on the same corpus: a directory of 1000
# files of 100 KB, and one file of 1 GB, searched for 1, 3 and 10 texts. Checks that both
# find the same occurrences (file and offset) and prints the time ratio of each case.
#   bench/mirk/run.sh [build-dir] [corpus-dir]     (RUNS=5: runs of each, the median counts)
# The corpus is generated into corpus-dir (kept, and reused when it is already there) or
# into a temporary directory that is removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
keep="${2:-}"
if [[ -n $keep ]]; then
  corpus="$keep"
  mkdir -p "$corpus"
else
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
fi
mirk="$build/bin/mirk"
[[ -x $mirk ]] || { echo "no $mirk: build first" >&2; exit 2; }

# Ten texts of letters and digits that the filler never holds, planted in mixed case and
# apart from each other, so that no occurrence overlaps another.
texts=(Qzv7 wxq9Kz jyzw xq2v Vzqj8w zzq1 kwyx9q Q7wz yjxq3 xvvz0)

if [[ ! -f $corpus/done ]]; then
  python3 - "$corpus" "${texts[@]}" <<'PY'
import os, random, sys
corpus, texts = sys.argv[1], sys.argv[2:]
random.seed(11)
letters = "abcdefghijklmnop"
words = ["".join(random.choice(letters) for _ in range(random.randint(1, 9))) for _ in range(5000)]
def filler(n):
    out, size = [], 0
    while size < n:
        line = " ".join(random.choice(words) for _ in range(random.randint(3, 14)))
        out.append(line); size += len(line) + 2
    return ("\r\n".join(out) + "\r\n")[:n]
base = filler(4 << 20)
def mixed(t):
    return "".join(c.upper() if random.random() < 0.5 else c.lower() for c in t)
def stretch(n, plants):
    # n bytes of filler with `plants` texts set in at random places, blanks around them.
    start = random.randrange(len(base) - n)
    s = base[start:start + n]
    cuts = sorted(random.sample(range(1, n - 20), plants))
    parts, last = [], 0
    for c in cuts:
        if c < last + 16: continue
        t = mixed(random.choice(texts))
        parts.append(s[last:c]); parts.append(" " + t + " "); last = c + len(t) + 2
    parts.append(s[last:])
    return "".join(parts)[:n]
os.makedirs(os.path.join(corpus, "many"), exist_ok=True)
for i in range(1000):
    with open(os.path.join(corpus, "many", "f%04d.txt" % i), "w", newline="") as f:
        f.write(stretch(100 * 1024, 20))
os.makedirs(os.path.join(corpus, "big"), exist_ok=True)
with open(os.path.join(corpus, "big", "big.txt"), "w", newline="") as f:
    for _ in range(1024):
        f.write(stretch(1 << 20, 25))
open(os.path.join(corpus, "done"), "w").close()
PY
fi

# The median of several runs of each, taken in turn, as the machine may be shared.
runs="${RUNS:-5}"
median() { python3 -c 'import statistics, sys; print(statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }
elapsed() {  # seconds that the command takes, its output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
grep_to() { local out=$1; shift; LC_ALL=C grep -F -i -o -b -H "$@" -- *.txt > "$out" || true; }

export DOS_SCREEN="$corpus/screen" DOS_KEYS=""
status=0
printf '%-6s %-6s %9s %9s %9s %7s  %s\n' corpus texts hits mirk grep ratio agree
for where in many big; do
  for n in 1 3 10; do
    dir="$corpus/$where"
    spec='*.txt'
    set -- "${texts[@]:0:$n}"
    greps=()
    for t in "$@"; do greps+=(-e "$t"); done
    cd "$dir"
    mirk_times=() grep_times=()
    for ((run = 0; run < runs; ++run)); do
      rm -f mirk.out
      mirk_times+=("$(elapsed "$mirk" "$spec" "$@" /D/O)")
      grep_times+=("$(elapsed grep_to "$corpus/grep.out" "${greps[@]}")")
    done
    t_mirk=$(median "${mirk_times[@]}")
    t_grep=$(median "${grep_times[@]}")
    mv mirk.out "$corpus/mirk.out"
    # Both as "NAME OFFSET" (1-based), sorted: mirk's name and offset fields, grep's
    # file:offset:match with its 0-based offset.
    tr -d '\r' < "$corpus/mirk.out" | awk '/^Total Hits:/ || NF == 0 { next } { print toupper($1), $2 }' | sort > "$corpus/mirk.hits"
    awk -F: '{ print toupper($1), $2 + 1 }' "$corpus/grep.out" | sort > "$corpus/grep.hits"
    hits=$(wc -l < "$corpus/grep.hits")
    if cmp -s "$corpus/mirk.hits" "$corpus/grep.hits"; then agree=yes; else agree=NO; status=1; fi
    printf '%-6s %-6s %9s %8.3fs %8.3fs %7.2f  %s\n' "$where" "$n" "$hits" "$t_mirk" "$t_grep" \
      "$(python3 -c "print($t_mirk / $t_grep)")" "$agree"
  done
done
echo "goal: one text at most 1.5 on the many files and 1.0 on the big one, ten texts at most 3"

# Memory: the peak resident size of a search of one 11-byte file for three texts, at the
# default free memory and at a setting far beyond what a DOS program could have.
small="$corpus/small"
mkdir -p "$small"
printf 'hello world' > "$small/a.txt"
cd "$small"
for freemem in 614400 4000000000; do
  rm -f mirk.out
  peak=$(DOS_FREEMEM=$freemem python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$mirk" a.txt hello wor ld /D)
  printf 'memory DOS_FREEMEM=%-10s %8s KB peak\n' "$freemem" "$peak"
done
echo "goal: the same peak for both settings"
exit $status
