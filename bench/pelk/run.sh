#!/usr/bin/env bash
# pelk against `less` on the same files of 1 MB, 100 MB and 1 GB, each run on a terminal
# of 80 x 25: the time to the first screen, to the end of the file (End / G) and to a
# search for a text that is not in the file (F5 / "/"), with the ratios less / pelk. The
# first screen is also timed for pelk started through the interpreter ("comspec /C pelk
# name"), as the search and the sorter start it.
#   bench/pelk/run.sh [build-dir] [sizes in MB, default "1 100 1024"]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
sizes="${2:-1 100 1024}"
if ! command -v less >/dev/null; then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q less
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$build/bin/pelk" "$(command -v less)" $sizes <<'PY'
import os, pty, select, signal, struct, sys, termios, fcntl, time

pelk, less, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
comspec = os.path.join(os.path.dirname(pelk), "comspec")
MISSING = "qzxv-not-in-file"

def make_file(mb):
    name = "bench%d.txt" % mb
    target = mb * 1024 * 1024
    with open(name, "w", newline="") as out:
        block, n, size = [], 0, 0
        while size < target:
            line = "row %09d %s" % (n, "abcdefghijklmnopqrstuvwxyz"[n % 26] * (20 + n % 50))
            block.append(line); size += len(line) + 2; n += 1
            if len(block) == 20000:
                out.write("\r\n".join(block) + "\r\n"); block = []
        block.append("row LAST-LINE")
        out.write("\r\n".join(block) + "\r\n")
    return name, n

class Term:
    """A program on a pseudo-terminal of 80 x 25 whose output is read until a text shows."""
    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""
    def wait_for(self, text, timeout=float(os.environ.get("BENCH_TIMEOUT", "600"))):
        text = text.encode()
        end = time.monotonic() + timeout
        while text not in self.seen:
            left = end - time.monotonic()
            if left <= 0:
                raise SystemExit("timed out waiting for %r" % text)
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    raise SystemExit("program ended before %r" % text)
                if b"\x1b[6n" in data:  # answer the cursor position query as a terminal does
                    os.write(self.fd, b"\x1b[1;1R")
                self.seen = (self.seen + data)[-200000:]
        return time.monotonic()
    def send(self, data):
        self.seen = b""
        os.write(self.fd, data.encode())
    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)

env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "HOME": os.getcwd(), "LANG": "C.UTF-8", "LESSHISTFILE": "-"}

def first_screens(name, runs=15):
    """Seconds to the first screen of pelk, of pelk through the interpreter and of less:
    the median of many starts, taken in turn so that the machine's load falls on all."""
    argvs = [[pelk, name], [comspec, "/C", "pelk " + name], [less, name]]
    times = [[] for _ in argvs]
    for _ in range(runs):
        for i, argv in enumerate(argvs):
            start = time.monotonic()
            t = Term(argv, dict(env))
            times[i].append(t.wait_for("row 000000001 ") - start)
            t.close()
    return [sorted(t)[len(t) // 2] for t in times]

def measure(kind, name, first):
    """Seconds to the first screen, to the end of the file, to a failed search."""
    out = [first]
    # End of the file.
    t = Term([pelk, name] if kind == "pelk" else [less, name], dict(env))
    t.wait_for("row 000000001 ")
    time.sleep(0.3)
    start = time.monotonic()
    t.send("\x1b[F" if kind == "pelk" else "G")
    out.append(t.wait_for("LAST-LINE") - start)
    t.close()
    # A search for a text that is not there.
    t = Term([pelk, name] if kind == "pelk" else [less, name], dict(env))
    t.wait_for("row 000000001 ")
    time.sleep(0.3)
    if kind == "pelk":
        t.send("\x1b[15~")
        t.wait_for("Search Text Entry")
        for ch in MISSING:  # the field editor takes one key at a time
            t.send(ch); time.sleep(0.1)
        time.sleep(0.2)
        start = time.monotonic()
        t.send("\r")
        out.append(t.wait_for("continue.") - start)  # drawn where it differs from the row below
    else:
        t.send("/" + MISSING)
        time.sleep(0.2)
        start = time.monotonic()
        t.send("\r")
        out.append(t.wait_for("Pattern not found") - start)
    t.close()
    return out

print("%-8s %-18s %10s %10s %8s" % ("size", "measure", "pelk s", "less s", "less/pelk"))
for mb in sizes:
    name, lines = make_file(mb)
    os.sync()  # the new file's pages written out before anything is timed
    direct, interpreted, by_less = first_screens(name)
    p = measure("pelk", name, direct)
    l = measure("less", name, by_less)
    rows = list(zip(("first screen", "end of file", "failed search"), p, l))
    rows.insert(1, ("first, interpreter", interpreted, by_less))
    for label, a, b in rows:
        print("%-8s %-18s %10.4f %10.4f %8.2f" % ("%d MB" % mb, label, a, b, b / a if a > 0 else float("inf")))
    os.remove(name)
print("goals: first screen as fast as less (ratio >= 1), directly and through the interpreter; the end of 1 GB at once; a failed search at least 10 times faster")
PY
