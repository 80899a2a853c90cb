#!/usr/bin/env bash
# zunt and yesp against `LC_ALL=C grep` on one file of 100 MB in which no occurrence
# overlaps another: the occurrences are checked to agree first, then the time ratios are
# printed.
#   1. zunt /D/O with one text            against grep -F -i -o -b (same offsets)
#   2. yesp /D/O with ELSE and ELSEIF     against grep -F -i -o -b -e ELSEIF -e ELSE, its
#                                         ELSE matches (same offsets)
#   3. zunt with text 1 every 30 bytes and an absent text 2, against grep -c -F -i
#   bench/zunt/run.sh [build-dir] [megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
for p in zunt yesp; do [[ -x $build/bin/$p ]] || { echo "no $build/bin/$p: build first" >&2; exit 2; }; done

python3 - "$mb" <<'PY'
import random, sys
random.seed(5)
target = int(sys.argv[1]) * 1024 * 1024
letters = "abcdfghjkmnopqrtuvwy"  # no e, i, l, s, x, z: ELSE, IF and QZX never arise by chance
words = ["".join(random.choice(letters) for _ in range(random.randint(1, 9))) for _ in range(4000)]
def mixed(t):
    return "".join(c.upper() if random.random() < 0.5 else c.lower() for c in t)
def write(name, plant, every):
    with open(name, "w", newline="") as f:
        size = 0
        while size < target:
            out = []
            for _ in range(20000):
                line = " ".join(random.choice(words) for _ in range(random.randint(3, 12)))
                if plant:
                    cut = random.randrange(len(line) + 1)
                    line = line[:cut] + " " + mixed(plant()) + " " + line[cut:]
                out.append(line)
            chunk = "\r\n".join(out) + "\r\n"
            if every:
                # Text 1 every 30 bytes, apart from each other and from any other text.
                chunk = "".join(chunk[i:i + 26] + " " + mixed("qzx") + " " for i in range(0, len(chunk), 26))
            f.write(chunk); size += len(chunk)
write("sparse.txt", lambda: random.choice(["else", "elseif", "else", "qzxw"]), False)
write("dense.txt", None, True)
PY

seconds() { python3 -c "print($2 - $1)"; }
timed() {  # prints the seconds a command takes
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N)
  seconds "$start" "$end"
}
# "OFFSET" (1-based) per record of a result file, and per grep match.
offsets() { tr -d '\r' < "$1" | awk '/^Total Hits:/ || NF == 0 { next } { print $2 }'; }

export DOS_SCREEN="$work/screen" DOS_KEYS=""
status=0
printf '%-26s %9s %9s %9s %7s  %s\n' case hits tool grep ratio agree

t_tool=$(timed "$build/bin/zunt" sparse.txt qzxw /D/O)
t_grep=$(timed sh -c 'LC_ALL=C grep -F -i -o -b qzxw sparse.txt > grep.out')
offsets zunt.out > tool.hits
awk -F: '{ print $1 + 1 }' grep.out > grep.hits
if cmp -s tool.hits grep.hits; then agree=yes; else agree=NO; status=1; fi
printf '%-26s %9s %8.2fs %8.2fs %7.2f  %s  (goal 1.5)\n' "zunt one text" "$(wc -l < grep.hits)" "$t_tool" "$t_grep" \
  "$(python3 -c "print($t_tool / $t_grep)")" "$agree"

t_tool=$(timed "$build/bin/yesp" sparse.txt else elseif /D/O)
t_grep=$(timed sh -c 'LC_ALL=C grep -F -i -o -b -e ELSEIF -e ELSE sparse.txt > grep.out')
offsets yesp.out > tool.hits
awk -F: 'toupper($2) == "ELSE" { print $1 + 1 }' grep.out > grep.hits
if cmp -s tool.hits grep.hits; then agree=yes; else agree=NO; status=1; fi
printf '%-26s %9s %8.2fs %8.2fs %7.2f  %s  (goal 1.5)\n' "yesp else elseif" "$(wc -l < grep.hits)" "$t_tool" "$t_grep" \
  "$(python3 -c "print($t_tool / $t_grep)")" "$agree"

rm -f zunt.out
t_tool=$(timed "$build/bin/zunt" dense.txt qzx absent /D)
t_grep=$(timed sh -c 'LC_ALL=C grep -c -F -i qzx dense.txt > grep.out')
if [[ ! -e zunt.out ]]; then agree=yes; else agree=NO; status=1; fi  # no hit: no result left
printf '%-26s %9s %8.2fs %8.2fs %7.2f  %s  (goal 3)\n' "zunt dense, text 2 absent" "0" "$t_tool" "$t_grep" \
  "$(python3 -c "print($t_tool / $t_grep)")" "$agree"
exit $status
