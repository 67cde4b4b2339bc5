#!/usr/bin/env bash
# Installs the build tree into a staging folder: the files land where docs/packaging.md says,
# and the installed program runs from there.
set -euo pipefail
build="$1"
robot="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage.log" || { cat "$stage.log" >&2; exit 1; }
rm -f "$stage.log"

program="$stage/usr/libexec/crashreporter/crashreporter"
doc="$stage/usr/share/doc/crashreporter"
expected=(
  "$program"
  "$stage/usr/share/man/man1/crashreporter.1.gz"
  "$doc/README.md" "$doc/copyright" "$doc/changelog.gz" "$doc/docs/architecture.md"
  "$doc/examples/report-server/upload.php" "$doc/examples/report-server/README.md"
  "$doc/examples/host-app/README.md" "$doc/examples/host-app/crash_handler.cpp"
)
for file in "${expected[@]}"; do
  [ -f "$file" ] || { echo "not installed: ${file#"$stage"}" >&2; find "$stage" >&2; exit 1; }
done
[ -x "$program" ] || { echo "the program is not executable" >&2; exit 1; }
# The installed README's links into docs/ and examples/ lead to installed files.
links="$(grep -oE '\]\((docs|examples)/[^)#]+' "$doc/README.md" | sed 's/^](//' | sort -u)"
[ -n "$links" ] || { echo "the installed README links to no document" >&2; exit 1; }
while read -r link; do
  [ -e "$doc/$link" ] || { echo "the installed README links to $link, which is not installed" >&2; exit 1; }
done <<<"$links"
gzip -t "$stage/usr/share/man/man1/crashreporter.1.gz"
if readelf -d "$program" | grep -Eq 'R(UN)?PATH'; then
  echo "the installed program still points into the build tree:" >&2
  readelf -d "$program" | grep -E 'R(UN)?PATH' >&2
  exit 1
fi

set +e
QT_QPA_PLATFORM=offscreen timeout 30 "$program"
status=$?
set -e
[ "$status" -eq 1 ] || { echo "without arguments the installed program exited with $status, not 1" >&2; exit 1; }

# With six arguments it shows its dialog; the robot closes it.
mkdir "$stage/run"
set +e
# The robot is preloaded into the program alone, not into timeout.
(cd "$stage/run" && timeout 30 env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$robot" ROBOT_STEPS=close-button \
  ROBOT_REPORT="$stage/robot.json" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$program" Lumvik 3.2 Linux en "$stage/run" abc)
status=$?
set -e
[ "$status" -eq 0 ] || { echo "with six arguments the installed program exited with $status, not 0" >&2; exit 1; }
grep -q '"visible": true' "$stage/robot.json" || { echo "the installed program showed no dialog" >&2; exit 1; }
# The host example builds alone from the installed documentation folder. The reporter it
# starts is a cache variable, by default the program this install put in place.
examples="$doc/examples/host-app"
cmake -S "$examples" -B "$stage/host-default" >"$stage/host.log" 2>&1 || { cat "$stage/host.log" >&2; exit 1; }
grep -qx 'CRASHREPORTER_EXECUTABLE:FILEPATH=/usr/libexec/crashreporter/crashreporter' "$stage/host-default/CMakeCache.txt" \
  || { echo "the example's default reporter is not the installed program:" >&2; grep CRASHREPORTER_EXECUTABLE "$stage/host-default/CMakeCache.txt" >&2; exit 1; }
# A stand-in reporter that outlives the host for a while, as the dialog would.
cat >"$stage/reporter" <<'STUB'
#!/bin/sh
echo $$ > "$STAGE/reporter.pid"
exec sleep 10
STUB
chmod +x "$stage/reporter"
cmake -S "$examples" -B "$stage/host-build" -DCRASHREPORTER_EXECUTABLE="$stage/reporter" >"$stage/host.log" 2>&1 \
  && cmake --build "$stage/host-build" -j 4 >>"$stage/host.log" 2>&1 || { cat "$stage/host.log" >&2; exit 1; }
# A launcher that reads the host's output through a pipe is not kept waiting by the reporter.
start=$(date +%s%N)
set +e
(ulimit -c 0; STAGE="$stage" XDG_CACHE_HOME="$stage/cache" timeout 20 "$stage/host-build/host-app" --crash segv 2>&1 | cat >/dev/null)
set -e
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
for _ in $(seq 50); do [ -s "$stage/reporter.pid" ] && break; sleep 0.1; done
[ -s "$stage/reporter.pid" ] || { echo "the standalone host did not start the reporter named at configure" >&2; exit 1; }
kill "$(cat "$stage/reporter.pid")" 2>/dev/null || true
[ "$elapsed_ms" -lt 5000 ] || { echo "the piped host took $elapsed_ms ms: the reporter holds its output" >&2; exit 1; }
echo "installed into a staging folder; the installed program runs; the host example builds from there"
