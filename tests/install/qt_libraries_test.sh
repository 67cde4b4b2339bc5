#!/usr/bin/env bash
# The program and the robot loaded into it link the Qt they were built for, and no
# library of the other Qt, not even through a dependency.
set -euo pipefail
qt="$1"; shift
case "$qt" in
  5) own='libQt5'; other='libQt6' ;;
  6) own='libQt6'; other='libQt5' ;;
  *) echo "usage: $0 <5|6> <binary>..." >&2; exit 2 ;;
esac
for binary in "$@"; do
  libraries="$(ldd "$binary")"
  grep -q "$own"'Widgets\.so' <<<"$libraries" || { echo "$binary does not link ${own}Widgets:" >&2; grep -i qt <<<"$libraries" >&2; exit 1; }
  if grep -q "$other" <<<"$libraries"; then
    echo "$binary links the other Qt:" >&2; grep "$other" <<<"$libraries" >&2; exit 1
  fi
  if grep -q 'not found' <<<"$libraries"; then
    echo "$binary misses libraries:" >&2; grep 'not found' <<<"$libraries" >&2; exit 1
  fi
done
echo "every binary links Qt $qt alone"
