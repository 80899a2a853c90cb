#!/usr/bin/env bash
# Fixed costs: what one start of a tool, one interpreter line and one listing cost, beside
# a trivial C program and ls. Each command runs many times headless (output to a file);
# the median of each is printed, and the cost over the trivial program.
#   bench/start/run.sh [build-dir] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-200}"
for p in comspec flob mirk; do
  [[ -x $build/bin/$p ]] || { echo "no $build/bin/$p: build first" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'int main(void) { return 0; }\n' > "$work/trivial.c"
cc -O2 -o "$work/trivial" "$work/trivial.c"
for n in 1 1000 10000; do
  mkdir -p "$work/d$n"
  (cd "$work/d$n" && for ((i = 1; i < n; i++)); do printf 'x' > "f$i.txt"; done && printf 'a\r\n' > a.txt)
done
# The listings of both agree on the one file they name.
(cd "$work/d1000" && "$build/bin/comspec" /C "dir a.txt > ../check.txt")
grep -q '^A        TXT ' "$work/check.txt" || { echo "dir did not list a.txt" >&2; exit 1; }

python3 - "$work" "$build/bin" "$runs" <<'PY'
import os, statistics, sys, time
work, bin_, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = {k: v for k, v in os.environ.items() if k not in ("DOS_SCREEN", "DOS_KEYS", "CMDLINE")}
env["DOS_KEYS"] = ""
null = os.open(os.devnull, os.O_WRONLY)

def median_ms(argv, cwd):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)]) \
            if cwd is None else None
        if pid is None:
            os.chdir(cwd)
            pid = os.posix_spawn(argv[0], argv, env, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
        os.waitpid(pid, 0)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000

cases = [
    ("trivial C program", [work + "/trivial"], work),
    ("flob (usage)", [bin_ + "/flob"], work),
    ("mirk (usage)", [bin_ + "/mirk"], work),
    ("comspec /C echo x", [bin_ + "/comspec", "/C", "echo x"], work),
]
for n in (1, 1000, 10000):
    d = "%s/d%d" % (work, n)
    cases.append(("ls a.txt > f, %d files" % n, ["/bin/sh", "-c", "ls -l a.txt > ../f"], d))
    cases.append(("comspec /C dir a.txt > f, %d files" % n, [bin_ + "/comspec", "/C", "dir a.txt > ..\\f"], d))
base = None
print("%-40s %9s %12s" % ("command", "ms", "over trivial"))
for name, argv, cwd in cases:
    ms = median_ms(argv, cwd)
    if base is None: base = ms
    print("%-40s %9.2f %12.2f" % (name, ms, ms - base))
PY
