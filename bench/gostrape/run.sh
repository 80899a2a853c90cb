#!/usr/bin/env bash
# "dir /s" into a listing plus gostrape /N against find on the same tree of 50 000 files
# in 200 directories: checks that both give the same directories, names, sizes, dates and
# times, and prints the time ratio.
#   bench/gostrape/run.sh [build-dir] [files] [directories]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-50000}"
dirs="${3:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Names of every shape the converter splits: with and without extension, long names with
# blanks, extensions of one to four characters; sizes and times spread over the years.
python3 - "$files" "$dirs" <<'PY'
import os, random, sys
random.seed(5)
files, dirs = int(sys.argv[1]), int(sys.argv[2])
exts = ["txt", "c", "html", "dat", "", "md"]
for d in range(dirs):
    path = os.path.join("tree", "dir%03d" % d)
    os.makedirs(path, exist_ok=True)
    for f in range(files // dirs):
        ext = random.choice(exts)
        name = ("file%05d" % f if f % 4 else "Long name %05d" % f) + ("." + ext if ext else "")
        full = os.path.join(path, name)
        with open(full, "wb") as out:
            out.write(b"x" * random.randint(1, 3000))
        stamp = random.randint(315532800, 3471292799)  # 1980 to 2079
        os.utime(full, (stamp, stamp))
PY

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

export TZ=UTC DOS_C="$work" DOS_SCREEN="$work/screen" DOS_KEYS="" DOS_DIRFORMAT=win9x
t_suite=$(time_of sh -c "'$build/bin/comspec' /C 'dir tree /s > list.txt' && '$build/bin/comspec' /C 'gostrape list.txt /N'")
t_find=$(time_of sh -c "find tree -type f -printf '%h/%f %s %TY-%Tm-%Td %TH:%TM\n' > find.txt")

# Both are brought to one form: directory, name, size, date, time, all upper case (the
# directories are 8.3 names, so the converter's path is find's).
agree=$(python3 - <<'PY'
rows, widths = set(), set()
for line in open("List.out", encoding="latin-1"):
    line = line.rstrip("\r\n")
    widths.add(len(line))
    head, tail = line[:-27], line[-27:]
    cut = head.rfind("\\") + 1
    directory, column = head[:cut], head[cut:]
    # The extension sub-column is the name column's last four columns (the longest
    # extension here has four characters).
    base, ext = column[:-4].rstrip(), column[-4:].strip()
    name = base + "." + ext if ext else column.rstrip()
    rows.add((directory[len("C:\\"):].rstrip("\\").replace("\\", "/"), name,
              tail[:10].strip(), tail[11:21], tail[22:27].replace(" ", "0")))
ref = set()
for line in open("find.txt", encoding="latin-1"):
    path, size, date, time = line.rstrip("\n").rsplit(" ", 3)
    directory, name = path.rsplit("/", 1)
    ref.add((directory.upper(), name.upper(), size, date, time))
print("yes" if rows == ref and len(widths) == 1 else
      "NO (%d and %d entries, %d differ, %d line lengths)" % (len(rows), len(ref), len(rows ^ ref), len(widths)))
PY
)
printf '%s files in %s directories; results agree: %s\n' "$(wc -l < find.txt)" "$dirs" "$agree"
printf 'dir /s + gostrape %.2fs  find %.2fs  ratio %.2f (goal: at most 1.5)\n' "$t_suite" "$t_find" "$(python3 -c "print($t_suite / $t_find)")"
[[ $agree == yes ]]
