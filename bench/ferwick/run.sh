#!/usr/bin/env bash
# ferwick1 on 1000 generated Basic source files against grep counting the declaration
# lines: checks that both find the same number of declarations and prints the time ratio.
#   bench/ferwick/run.sh [build-dir] [files]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Modules of about 200 lines in 20 folders: declarations of every form, calls, comments,
# assignments, blank lines.
python3 - "$files" <<'PY'
import os, random, sys
random.seed(9)
files = int(sys.argv[1])
forms = ["Sub", "Function", "Public Sub", "Private Function", "Public Static Sub", "Private Static Function",
         "Static Sub", "sub", "FUNCTION"]
for f in range(files):
    folder = "src/f%02d" % (f % 20)
    os.makedirs(folder, exist_ok=True)
    lines = ["Attribute VB_Name = \"M%d\"" % f]
    for p in range(12):
        name = "P%d_%d" % (f, p)
        lines.append("%s %s(a, b)" % (random.choice(forms), name))
        for _ in range(random.randint(5, 20)):
            lines.append(random.choice(["    x = x + 1", "    Call P%d_%d(1, 2)" % (f, random.randint(0, 11)),
                                        "    ' Sub NotThis()", "", "    y = \"Sub text\"", "\tIf x Then Exit Sub"]))
        lines.append("End Sub")
    with open(os.path.join(folder, "mod%04d.bas" % f), "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")
PY

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

export DOS_C="$work" DOS_SCREEN="$work/screen" DOS_KEYS=""
t_ferwick=$(time_of "$build/bin/comspec" /C ferwick1)
t_grep=$(time_of sh -c "grep -rEic '^[[:space:]]*((public|private) )?(static )?(sub|function) ' src > grep.txt")
records=$(( $(wc -c < Ferwick1.txt) / 134 ))
declared=$(awk -F: '{ n += $NF } END { print n }' grep.txt)
if [[ $records == "$declared" ]]; then agree=yes; else agree=NO; fi
printf '%s files; declarations: ferwick1 %s, grep %s; agree: %s\n' "$files" "$records" "$declared" "$agree"
printf 'ferwick1 %.2fs  grep %.2fs  ratio %.2f (goal: at most 3)\n' "$t_ferwick" "$t_grep" "$(python3 -c "print($t_ferwick / $t_grep)")"

# ferwick2 on a list of 100 000 procedures: a start file that calls 2000 of them, each
# of which calls another, looked up by binary search in the list on disk.
mkdir big && cd big
python3 - <<'PY'
import random
random.seed(3)
n = 100000
names = ["Proc%06d" % i for i in range(n)]
body = []
offsets = {}
for i in range(0, 4000):
    offsets[names[i]] = sum(len(l) for l in body) + len("Sub %s()\r\n" % names[i]) + 1
    body.append("Sub %s()\r\n" % names[i])
    body.append("  %s\r\n" % names[(i + 1) % 4000] if i % 2 == 0 else "  x = 1\r\n")
    body.append("End Sub\r\n")
with open("lib.bas", "w", newline="") as out:
    out.write("".join(body))
with open("start.bas", "w", newline="") as out:
    out.write("Sub Main()\r\n" + "".join("  %s\r\n" % names[random.randrange(4000)] for _ in range(2000)) + "End Sub\r\n")
with open("Ferwick1.txt", "w", newline="") as out:
    out.write("%-60s%-60sPubl%8d\r\n" % ("Main", "C:\\BIG\\START.BAS", 13))
    for name in sorted(names, key=str.upper):
        out.write("%-60s%-60sPubl%8d\r\n" % (name, "C:\\BIG\\LIB.BAS", offsets.get(name, 1)))
PY
cp Ferwick1.txt list.before
t_tree=$(time_of "$build/bin/comspec" /C "ferwick2 start.bas /A")
if cmp -s Ferwick1.txt list.before; then restored=yes; else restored=NO; fi
printf 'ferwick2 /A on 100000 procedures: %.2fs, %s tree lines, list restored: %s\n' "$t_tree" "$(wc -l < Ferwick2.txt)" "$restored"
[[ $agree == yes && $restored == yes ]]
