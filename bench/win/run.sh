#!/usr/bin/env bash
# hulm against `find -printf` listing 10 000 files, and tewk copying 1000 files of 1 MB
# against one `cp`: checks that the results agree and prints the time ratios.
#   bench/win/run.sh [build-dir] [files] [copies]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-10000}"
copies="${3:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOS_C="$work" DOS_SCREEN="$work/screen" DOS_KEYS="" TZ=UTC

time_of() {  # prints seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

mkdir list src dst
python3 - "$files" <<'PY'
import os, sys
for i in range(int(sys.argv[1])):
    with open("list/file number %05d.txt" % i, "w") as f:
        f.write("x" * (i % 5000))
PY
t_hulm=$(time_of sh -c 'cd list && "$0"/bin/hulm "C:\\LIST\\*.*"' "$build")
t_find=$(time_of sh -c 'find list -maxdepth 1 -type f -printf "%f %s %TY-%Tm-%Td %TH:%TM\n" > find.txt')
# The same names, sizes and stamps, in name order.
tail -n +3 list/dsrc.dir | tr -d '\r' |
  python3 -c 'import sys
for l in sys.stdin:
    print(l[:43].rstrip(), l[43:53].strip(), l[54:70])' | sort > hulm.txt
grep -v '^dsrc.dir ' find.txt | sort > find-sorted.txt
if cmp -s hulm.txt find-sorted.txt; then agree_list=yes; else agree_list=NO; fi

python3 - "$copies" <<'PY'
import os, sys
block = os.urandom(1 << 20)
for i in range(int(sys.argv[1])):
    with open("src/f%04d.bin" % i, "wb") as f:
        f.write(block[i:] + block[:i])
PY
ls src | sed 's#.*#copy C:\\SRC\\&,C:\\DST\\&#' | sed 's/$/\r/' > cmds.dir
t_tewk=$(time_of "$build/bin/tewk" cmds.dir)
mkdir cpdst
t_cp=$(time_of cp -p src/. cpdst -r)
if diff -r src dst >/dev/null; then agree_copy=yes; else agree_copy=NO; fi

printf 'hulm: %s files, listings agree: %s\n' "$files" "$agree_list"
printf 'hulm %.3fs  find %.3fs  ratio %.2f (goal: at most 1.5)\n' "$t_hulm" "$t_find" "$(python3 -c "print($t_hulm / $t_find)")"
printf 'tewk: %s copies of 1 MB, copies agree: %s\n' "$copies" "$agree_copy"
printf 'tewk %.3fs  cp %.3fs  ratio %.2f (goal: at most 1.5)\n' "$t_tewk" "$t_cp" "$(python3 -c "print($t_tewk / $t_cp)")"
[[ $agree_list == yes && $agree_copy == yes ]]
