#!/usr/bin/env bash
# mirk /D/O against `LC_ALL=C grep -F -i -o -b` on the same corpus: a directory of 1000
# files of 100 KB, and one file of 1 GB, searched for 1, 3 and 10 texts. Checks that both
# find the same occurrences (file and offset) and prints the time ratio of each case.
#   bench/mirk/run.sh [build-dir] [corpus-dir]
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

seconds() { python3 -c "print($2 - $1)"; }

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
    rm -f mirk.out
    start=$(date +%s.%N)
    "$mirk" "$spec" "$@" /D/O >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    t_mirk=$(seconds "$start" "$end")
    mv mirk.out "$corpus/mirk.out"
    start=$(date +%s.%N)
    LC_ALL=C grep -F -i -o -b -H "${greps[@]}" -- *.txt > "$corpus/grep.out" || true
    end=$(date +%s.%N)
    t_grep=$(seconds "$start" "$end")
    # Both as "NAME OFFSET" (1-based), sorted: mirk's name and offset fields, grep's
    # file:offset:match with its 0-based offset.
    tr -d '\r' < "$corpus/mirk.out" | awk '/^Total Hits:/ || NF == 0 { next } { print toupper($1), $2 }' | sort > "$corpus/mirk.hits"
    awk -F: '{ print toupper($1), $2 + 1 }' "$corpus/grep.out" | sort > "$corpus/grep.hits"
    hits=$(wc -l < "$corpus/grep.hits")
    if cmp -s "$corpus/mirk.hits" "$corpus/grep.hits"; then agree=yes; else agree=NO; status=1; fi
    printf '%-6s %-6s %9s %8.2fs %8.2fs %7.2f  %s\n' "$where" "$n" "$hits" "$t_mirk" "$t_grep" \
      "$(python3 -c "print($t_mirk / $t_grep)")" "$agree"
  done
done
echo "goal: ratio at most 1.5 for one text, at most 3 for ten"
exit $status
