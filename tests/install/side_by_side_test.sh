#!/usr/bin/env bash
# Two products' packages install side by side: the test build's, and a second build under
# another name that carries an authority bundle and a description full of characters
# CMake would take for list syntax. Both go into one scratch dpkg database, which refuses
# a file that another package owns already; the file lists are compared as well.
set -euo pipefail
source_dir="$1"
build="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Side by side test authority" \
  -keyout "$scratch/ca.key" -out "$scratch/ca.pem" 2>/dev/null
other=lumvik-reporter
ca_file="/usr/share/$other/lumvik-ca.pem"
description="The tool is small; it sends dumps. See [the manual] for more."
# Only what the package holds is built: no tests, and install needs no 'all'.
cmake -S "$source_dir" -B "$scratch/other" -DCMAKE_BUILD_TYPE=Release -DCRASHREPORTER_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCRASHREPORTER_PACKAGE_NAME="$other" \
  -DREPORT_UPLOAD_URL=https://127.0.0.1/upload.php -DREPORT_SERVER_CA_FILE="$ca_file" \
  -DREPORT_SERVER_CA_SOURCE="$scratch/ca.pem" -DCRASHREPORTER_PACKAGE_DESCRIPTION="$description" \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$scratch/other" -j 4 --target crashreporter manpage changelog >"$scratch/build.log" 2>&1 \
  || { cat "$scratch/build.log" >&2; exit 1; }

pack() {
  mkdir "$scratch/$2"
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$scratch/$2" >"$scratch/$2.log" 2>&1 \
    || { cat "$scratch/$2.log" >&2; exit 1; }
}
pack "$build" first
pack "$scratch/other" second
first=("$scratch"/first/crashreporter_*.deb)
second=("$scratch"/second/"$other"_*.deb)
[ -f "${first[0]}" ] && [ -f "${second[0]}" ] || { echo "cpack made no packages" >&2; ls -R "$scratch" >&2; exit 1; }

# The description comes out as it went in, only wrapped.
got="$(dpkg-deb --field "${second[0]}" Description | tail -n +2 | sed 's/^ //' | tr '\n' ' ' | sed 's/ $//')"
[ "$got" = "$description" ] || { echo "the description came out as \"$got\", not \"$description\"" >&2; exit 1; }

root="$scratch/root"
admin="$scratch/dpkg"
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# Dependencies are the real system's business, not this scratch database's.
dpkg --instdir="$root" --admindir="$admin" --force-depends --force-not-root --force-script-chrootless \
  --no-triggers --log=/dev/null -i "${first[0]}" "${second[0]}" >"$scratch/dpkg.log" 2>&1 \
  || { echo "the two packages do not install side by side:" >&2; cat "$scratch/dpkg.log" >&2; exit 1; }
for name in crashreporter "$other"; do
  [ "$(dpkg-query --admindir="$admin" -W -f='${Status}' "$name")" = "install ok installed" ] \
    || { echo "$name is not installed" >&2; exit 1; }
done

# Files (not folders) owned by both.
files() { dpkg-query --admindir="$admin" -L "$1" | while read -r path; do [ -d "$root$path" ] || echo "$path"; done | sort; }
shared="$(comm -12 <(files crashreporter) <(files "$other"))"
[ -z "$shared" ] || { echo "files owned by both packages:" >&2; echo "$shared" >&2; exit 1; }
for path in "/usr/libexec/$other/crashreporter" "/usr/share/man/man1/$other.1.gz" \
            "/usr/share/doc/$other/copyright" "/usr/share/doc/$other/examples/host-app/installed-reporter.cmake" \
            "$ca_file"; do
  files "$other" | grep -qxF "$path" || { echo "$other does not own $path" >&2; files "$other" >&2; exit 1; }
done
files crashreporter | grep -q "$ca_file\|lumvik-ca" && { echo "the first package carries the bundle" >&2; exit 1; }

# The bundle: at its path, readable by all, the very file given.
[ "$(stat -c %a "$root$ca_file")" = 644 ] || { echo "the bundle's mode is $(stat -c %a "$root$ca_file")" >&2; exit 1; }
cmp "$scratch/ca.pem" "$root$ca_file"
grep -q "\"/usr/libexec/$other/crashreporter\"" "$root/usr/share/doc/$other/examples/host-app/installed-reporter.cmake"

# The same two as RPMs, where rpmbuild is at hand: rpm's transaction check finds no
# file in both, and the bundle is listed with its mode.
if command -v rpmbuild >/dev/null; then
  pack_rpm() {
    mkdir "$scratch/$2-rpm"
    cpack --config "$1/CPackConfig.cmake" -G RPM -B "$scratch/$2-rpm" >"$scratch/$2-rpm.log" 2>&1 \
      || { cat "$scratch/$2-rpm.log" >&2; exit 1; }
  }
  pack_rpm "$build" first
  pack_rpm "$scratch/other" second
  rpms=("$scratch"/first-rpm/crashreporter-*.rpm "$scratch"/second-rpm/"$other"-*.rpm)
  rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "${rpms[1]}" | grep -qxF -- "-rw-r--r-- $ca_file" \
    || { echo "the RPM does not list $ca_file with mode 0644" >&2; exit 1; }
  rpm -qp --qf '[%{FILENAMES}\n]' "${rpms[1]}" | grep -qx "$(dirname "$ca_file")" \
    || { echo "the RPM does not own its bundle's folder" >&2; exit 1; }
  got="$(rpm -qp --qf '%{DESCRIPTION}' "${rpms[1]}" | tr '\n' ' ')"
  [ "$got" = "$description" ] || { echo "the RPM's description came out as \"$got\"" >&2; exit 1; }
  mkdir "$scratch/rpmroot"
  rpm --root "$scratch/rpmroot" --initdb
  rpm --root "$scratch/rpmroot" -i --test --nodeps "${rpms[@]}" >"$scratch/rpm.log" 2>&1 \
    || { echo "the two RPMs do not install side by side:" >&2; cat "$scratch/rpm.log" >&2; exit 1; }
fi
echo "two packages installed side by side, no file owned by both; the bundle is in place"
