#!/usr/bin/env bash
# scripts/demo and scripts/fuzz refuse a bad command line at once, with exit 2 and a
# message that says what they take, before they install, build or need a display.
set -uo pipefail
root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect <expected text on stderr> <script> [arguments...]
expect() {
  local text="$1"; shift
  local status
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$root/scripts/$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$text" "$scratch/err" || [ -s "$scratch/out" ] \
     || [ "$(wc -l <"$scratch/err")" -gt 3 ]; then
    echo "FAIL: scripts/$*: exit $status (want 2), stderr should hold \"$text\" in at most 3 lines, stdout empty:" >&2
    sed 's/^/  err: /' "$scratch/err" >&2
    sed 's/^/  out: /' "$scratch/out" >&2
    failures=$((failures + 1))
  else
    echo "ok: scripts/$*"
  fi
}

expect 'Unknown fault "bus": --host-app crashes the host with segv, abort or fpe.' demo --host-app bus
expect 'Unknown fault "": --host-app crashes the host with segv, abort or fpe.' demo --host-app ""
expect "usage: $root/scripts/demo [--host-app [segv|abort|fpe]]" demo --host-app segv extra
expect "usage: $root/scripts/demo [--host-app [segv|abort|fpe]]" demo --sample
expect "usage: $root/scripts/fuzz [SECONDS [WORKERS]]" fuzz ten
expect "usage: $root/scripts/fuzz [SECONDS [WORKERS]]" fuzz 10 0
expect "usage: $root/scripts/fuzz [SECONDS [WORKERS]]" fuzz 10 2 3
[ "$failures" -eq 0 ]
