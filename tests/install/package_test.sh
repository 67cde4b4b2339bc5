#!/usr/bin/env bash
# Packs the build tree as a Debian package: its dependencies come from dpkg-shlibdeps,
# its files lie where docs/packaging.md says, and lintian finds no error or warning in it.
set -euo pipefail
build="$1"
qt="$2"  # the Qt major version the tree was built with
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || { echo "cpack made no single package" >&2; cat "$out/cpack.log" >&2; exit 1; }
deb="${debs[0]}"
dpkg-deb --info "$deb"
# The Qt 6 package's file has a name of its own; the package inside keeps its name.
mark=""; [ "$qt" = 6 ] && mark="-qt6"
expected="crashreporter_1.0.0_$(dpkg --print-architecture)$mark.deb"
[ "$(basename "$deb")" = "$expected" ] || { echo "the package file is $(basename "$deb"), not $expected" >&2; exit 1; }
[ "$(dpkg-deb --field "$deb" Package)" = crashreporter ] || { echo "the package is not named crashreporter" >&2; exit 1; }

depends="$(dpkg-deb --field "$deb" Depends)"
names=" $(sed -E 's/ *\([^)]*\)//g; s/[,|]/ /g' <<<"$depends") "
case "$qt" in
  5) required=(libqt5widgets5 libqt5gui5 libqt5core5a); recommended=(qttranslations5-l10n qtwayland5); other=libqt6 ;;
  6) required=(libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins); recommended=(qt6-translations-l10n qt6-wayland); other=libqt5 ;;
  *) echo "usage: $0 <build folder> <5|6>" >&2; exit 2 ;;
esac
for library in "${required[@]}" libcurl4 libc6 libstdc++6; do
  [[ "$names" == *" $library "* ]] || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done
[[ "$names" != *" $other"* ]] || { echo "Depends names the other Qt's libraries: $depends" >&2; exit 1; }
recommends="$(dpkg-deb --field "$deb" Recommends)"
for package in "${recommended[@]}"; do
  [[ " ${recommends//,/ } " == *" $package "* ]] || { echo "Recommends lacks $package: $recommends" >&2; exit 1; }
done
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ]

contents="$(dpkg-deb --contents "$deb")"
for path in ./usr/libexec/crashreporter/crashreporter ./usr/share/man/man1/crashreporter.1.gz \
            ./usr/share/doc/crashreporter/copyright ./usr/share/doc/crashreporter/examples/report-server/upload.php; do
  grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path" >&2; echo "$contents" >&2; exit 1; }
done

lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "package built; lintian found no errors and no warnings"
