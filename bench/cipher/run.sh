#!/usr/bin/env bash
# The cipher tools against `openssl enc -aes-128-ctr` (file to file) and `cp` (the I/O
# floor) on the same file: queb and zolv with 1 and 12 keys on 256 MB, neph and yamp with
# 1 and 3 keys, /E and /D, on 16 MB. Every round trip is checked; prints MB/s.
#   bench/cipher/run.sh [build-dir] [queb-MB] [neph-MB]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
qmb="${2:-256}"
nmb="${3:-16}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
command -v openssl >/dev/null || { echo "openssl is needed"; exit 1; }

# The viewer the scramblers start afterwards does nothing here.
export DOS_SCREEN="$work/screen" DOS_KEYS="" DOS_VIEW=true TERM=dumb

seconds() {  # runs the command quietly, prints its seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
rate() { python3 -c "print('%.1f' % ($1 / $2))"; }

make_input() {  # name megabytes
  head -c "$(($2 * 1024 * 1024))" /dev/urandom > "$1"
}

failed=0
check() {  # name original
  if cmp -s "$1" "$2"; then echo "  round trip restored"; else echo "  ROUND TRIP FAILED"; failed=1; fi
}

floor() {  # name megabytes: openssl and cp on the same file
  local t_ssl t_cp
  t_ssl=$(seconds openssl enc -aes-128-ctr -K 000102030405060708090a0b0c0d0e0f -iv 0 -in "$1" -out ssl.out)
  t_cp=$(seconds cp "$1" cp.out)
  rm -f ssl.out cp.out
  ssl_rate=$(rate "$2" "$t_ssl")
  printf '%-34s %8s MB/s\n' "openssl enc -aes-128-ctr" "$ssl_rate" "cp" "$(rate "$2" "$t_cp")"
}

echo "== scramblers on $qmb MB"
make_input DATA.BIN "$qmb"
cp DATA.BIN orig.bin
floor DATA.BIN "$qmb"
ssl_q=$ssl_rate
for keys in "7" "1 2 3 4 5 6 7 8 9 10 11 12"; do
  n=$(wc -w <<< "$keys")
  t1=$(seconds "$build/bin/queb" data.bin $keys)
  t2=$(seconds "$build/bin/zolv" data.bin $keys)
  printf '%-34s %8s MB/s\n' "queb, $n key(s)" "$(rate "$qmb" "$t1")" "zolv, $n key(s)" "$(rate "$qmb" "$t2")"
  check DATA.BIN orig.bin
  [[ $n == 1 ]] && queb1=$(rate "$qmb" "$t1")
done
rm -f DATA.BIN orig.bin

echo "== layered cipher on $nmb MB"
make_input DATA.BIN "$nmb"
cp DATA.BIN orig.bin
floor DATA.BIN "$nmb"
ssl_n=$ssl_rate
for keys in "7" "7 8 9"; do
  n=$(wc -w <<< "$keys")
  for pair in "neph yamp" "yamp neph"; do
    set -- $pair
    te=$(seconds "$build/bin/$1" data.bin /e $keys)
    td=$(seconds "$build/bin/$2" data.bin /d $keys)
    printf '%-34s %8s MB/s\n' "$1 /E, $n key(s)" "$(rate "$nmb" "$te")" "$2 /D, $n key(s)" "$(rate "$nmb" "$td")"
    check DATA.BIN orig.bin
    [[ $n == 1 && $1 == neph ]] && neph1=$(rate "$nmb" "$te")
  done
done

python3 - "$queb1" "$ssl_q" "$neph1" "$ssl_n" <<'PY'
import sys
queb, ssl_q, neph, ssl_n = map(float, sys.argv[1:])
print("queb, 1 key: %.2f of openssl's MB/s (goal: at least 0.5)" % (queb / ssl_q))
print("neph, 1 key: %.4f of openssl's MB/s (goal: at least 0.01)" % (neph / ssl_n))
PY
exit $failed
