#!/usr/bin/env bash
# Two products' packages install side by side: the test build's, and a second build under
# another name that carries an authority bundle and a description full of characters
# CMake would take for list syntax. Both go into one scratch dpkg database, which refuses
# a file that another package owns already; the file lists are compared as well.
set -euo pipefail
#   side_by_side_test.sh <source> <build> <robot library> <loopback port> <Qt major version>
source_dir="$1"
build="$2"
robot="$3"
port="$4"
qt="$5"  # the second build uses the same Qt, so that the robot loads into it
scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir "$scratch/certificates"
bash "$source_dir/tests/support/make-test-certificates" "$scratch/certificates" >/dev/null
other=lumvik-reporter
# The bundle's path lies in this scratch folder, so that the program installed below can
# read it: "$scratch/$other" becomes a link to where dpkg put the folder.
ca_file="$scratch/$other/lumvik-ca.pem"
summary='sends crash reports; 100% [ours] "quoted" $HOME'
description='The tool is small; it sends dumps. See [the manual] for more: "quotes", back\slash, $HOME, ${PROJECT_NAME}, @PROJECT_NAME@, 100% %{name}.'
# Only what the package holds is built: no tests, and install needs no 'all'.
cmake -S "$source_dir" -B "$scratch/other" -DCMAKE_BUILD_TYPE=Release -DCRASHREPORTER_TESTS=OFF -DQT_MAJOR_VERSION="$qt" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCRASHREPORTER_PACKAGE_NAME="$other" \
  -DREPORT_UPLOAD_URL="https://127.0.0.1:$port/upload.php" -DREPORT_SERVER_CA_FILE="$ca_file" \
  -DREPORT_SERVER_CA_SOURCE="$scratch/certificates/ca.pem" -DCRASHREPORTER_PACKAGE_DESCRIPTION="$description" -DCRASHREPORTER_PACKAGE_SUMMARY="$summary" \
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

# The texts come out as they went in, the description only wrapped.
[ "$(dpkg-deb --field "${second[0]}" Description | head -n 1)" = "$summary" ] \
  || { echo "the summary came out as \"$(dpkg-deb --field "${second[0]}" Description | head -n 1)\"" >&2; exit 1; }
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
files crashreporter | grep -q "lumvik-ca" && { echo "the first package carries the bundle" >&2; exit 1; }

# The bundle: at its path, readable by all, the very file given.
[ "$(stat -c %a "$root$ca_file")" = 644 ] || { echo "the bundle's mode is $(stat -c %a "$root$ca_file")" >&2; exit 1; }
cmp "$scratch/certificates/ca.pem" "$root$ca_file"
grep -q "\"/usr/libexec/$other/crashreporter\"" "$root/usr/share/doc/$other/examples/host-app/installed-reporter.cmake"

# The installed program trusts the installed bundle, and only what it holds: an upload to
# a TLS server with a certificate from that authority arrives, one from another does not.
ln -s "$root$scratch/$other" "$scratch/$other"
tls_server() { # certificate name, file that receives the request bodies
  timeout 60 python3 -c '
import http.server, ssl, sys
port, certificate, key, received = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
class Collector(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(received, "ab") as out:
            out.write(body)
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")
    def log_message(self, *arguments):
        pass
server = http.server.HTTPServer(("127.0.0.1", port), Collector)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("ready", flush=True)
server.serve_forever()
' "$port" "$scratch/certificates/$1.pem" "$scratch/certificates/$1.key" "$2" >"$scratch/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do grep -q ready "$scratch/server.out" 2>/dev/null && return; sleep 0.05; done
  echo "the TLS server did not start:" >&2; cat "$scratch/server.out" >&2; exit 1
}
upload_with_installed_program() {
  mkdir -p "$scratch/run"
  printf 'LVKDUMP side by side %s' "$1" >"$scratch/run/$1.dmp"
  (cd "$scratch/run" && timeout 60 env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$robot" \
    ROBOT_STEPS=$'email ana@example.org\nupload\nclose-button' ROBOT_REPORT="$scratch/robot-$1.json" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$root/usr/libexec/$other/crashreporter" Lumvik 3.2 Linux en "$scratch/run" "$1" "" 1) \
    || { echo "the installed program failed on upload $1" >&2; exit 1; }
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""
}
tls_server server "$scratch/trusted.body"
upload_with_installed_program trusted
grep -q "LVKDUMP side by side trusted" "$scratch/trusted.body" 2>/dev/null \
  || { echo "the upload to the server the bundle vouches for did not arrive:" >&2; cat "$scratch/robot-trusted.json" >&2; exit 1; }
tls_server unknown "$scratch/untrusted.body"
upload_with_installed_program untrusted
[ ! -e "$scratch/untrusted.body" ] || { echo "the program trusted a server outside its bundle" >&2; exit 1; }

# The same two as RPMs, where rpmbuild is at hand: rpm's transaction check finds no
# file in both, and the bundle is listed with its mode, as a plain file.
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
  # Not a configuration file: the Debian package has no conffiles either.
  [ -z "$(rpm -qpc "${rpms[1]}")" ] && ! rpm -qpR "${rpms[1]}" | grep -q '^config(' \
    || { echo "the RPM marks files as configuration: $(rpm -qpc "${rpms[1]}")" >&2; exit 1; }
  rpm -qp --qf '[%{FILENAMES}\n]' "${rpms[1]}" | grep -qx "$(dirname "$ca_file")" \
    || { echo "the RPM does not own its bundle's folder" >&2; exit 1; }
  got="$(rpm -qp --qf '%{DESCRIPTION}' "${rpms[1]}" | tr '\n' ' ')"
  [ "$got" = "$description" ] || { echo "the RPM's description came out as \"$got\"" >&2; exit 1; }
  got="$(rpm -qp --qf '%{SUMMARY}' "${rpms[1]}")"
  [ "$got" = "$summary" ] || { echo "the RPM's summary came out as \"$got\"" >&2; exit 1; }
  mkdir "$scratch/rpmroot"
  rpm --root "$scratch/rpmroot" --initdb
  rpm --root "$scratch/rpmroot" -i --test --nodeps "${rpms[@]}" >"$scratch/rpm.log" 2>&1 \
    || { echo "the two RPMs do not install side by side:" >&2; cat "$scratch/rpm.log" >&2; exit 1; }
fi
echo "two packages installed side by side, no file owned by both; the bundle is in place"
