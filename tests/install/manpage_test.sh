#!/usr/bin/env bash
# The manual page renders with groff and man without a single warning.
set -euo pipefail
page="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

groff -ww -man -Tutf8 "$page" >"$scratch/groff.txt" 2>"$scratch/groff.err"
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$scratch/man.txt" 2>"$scratch/man.err"
for log in groff.err man.err; do
  if [ -s "$scratch/$log" ]; then
    echo "warnings from ${log%.err}:" >&2
    cat "$scratch/$log" >&2
    exit 1
  fi
done

for section in NAME SYNOPSIS DESCRIPTION ARGUMENTS "EXIT STATUS" FILES ENVIRONMENT "BUILD SETTINGS" EXAMPLES; do
  grep -qx "$section" "$scratch/man.txt" || { echo "no section $section in the rendered page" >&2; exit 1; }
done
echo "the manual page renders without warnings"
