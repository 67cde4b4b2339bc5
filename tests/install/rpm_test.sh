#!/usr/bin/env bash
# Packs the build tree as an RPM with CPack: its requirements come from rpmbuild's own
# finder, it holds the files of the Debian package and owns none of the system's folders,
# and rpmlint, once the package is signed with a scratch key, finds no error in it.
set -euo pipefail
build="$1"
qt="$2"  # the Qt major version the tree was built with
case "$qt" in
  5|6) ;;
  *) echo "usage: $0 <build folder> <5|6>" >&2; exit 2 ;;
esac
for tool in rpmbuild rpmlint rpmsign gpg; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/install-deps installs it)"; exit 77; }
done
scratch="$(mktemp -d)"
cleanup() {
  [ -d "$scratch/gnupg" ] && GNUPGHOME="$scratch/gnupg" gpgconf --kill gpg-agent 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G RPM -B "$scratch" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; exit 1; }
rpms=("$scratch"/*.rpm)
[ -f "${rpms[0]}" ] && [ ${#rpms[@]} -eq 1 ] || { echo "cpack made no single RPM" >&2; cat "$scratch/cpack.log" >&2; exit 1; }
rpm="${rpms[0]}"
[ "$(rpm -qp --qf '%{NAME} %{VERSION}' "$rpm")" = "crashreporter 1.0.0" ]
mark=""; [ "$qt" = 6 ] && mark="-qt6"
[ "$(basename "$rpm")" = "crashreporter-1.0.0-1.$(uname -m)$mark.rpm" ] \
  || { echo "the RPM file is $(basename "$rpm"), not crashreporter-1.0.0-1.$(uname -m)$mark.rpm" >&2; exit 1; }

# Files with their modes; folders end in '/'.
listing="$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm")"
for entry in "-rwxr-xr-x /usr/libexec/crashreporter/crashreporter" \
             "-rw-r--r-- /usr/share/man/man1/crashreporter.1.gz" \
             "-rw-r--r-- /usr/share/doc/crashreporter/copyright" \
             "-rw-r--r-- /usr/share/doc/crashreporter/examples/host-app/installed-reporter.cmake" \
             "-rw-r--r-- /usr/share/doc/crashreporter/examples/report-server/upload.php" \
             "drwxr-xr-x /usr/libexec/crashreporter"; do
  grep -qxF -- "$entry" <<<"$listing" || { echo "the RPM lacks: $entry" >&2; echo "$listing" >&2; exit 1; }
done
for folder in /usr /usr/libexec /usr/share /usr/share/doc /usr/share/man /usr/share/man/man1 /usr/lib/.build-id; do
  if awk '{print $2}' <<<"$listing" | grep -qxF "$folder"; then
    echo "the RPM owns the system's folder $folder" >&2; exit 1
  fi
done
awk '{print $2}' <<<"$listing" | grep -q '^/usr/lib/.build-id' && { echo "the RPM carries build-id links" >&2; exit 1; }

# Nothing in the package names a library: each of these comes from rpmbuild's finder.
requires="$(rpm -qpR "$rpm")"
for library in "libQt${qt}Widgets.so.$qt" "libQt${qt}Gui.so.$qt" "libQt${qt}Core.so.$qt" libcurl.so.4 libc.so.6 libstdc++.so.6; do
  grep -q "^$library(" <<<"$requires" || { echo "the RPM does not require $library:" >&2; echo "$requires" >&2; exit 1; }
done
other=$((11 - qt))
if grep -q "^libQt$other" <<<"$requires"; then
  echo "the RPM requires the other Qt's libraries:" >&2; echo "$requires" >&2; exit 1
fi
grep -qix 'AutoReq: *yes' "$scratch"/_CPack_Packages/*/RPM/SPECS/*.spec \
  || { echo "the spec leaves the requirements finder off" >&2; exit 1; }

# rpmlint counts an unsigned package as an error; a product signs with its own key.
export GNUPGHOME="$scratch/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key "Crash reporter test signer <signer@test.invalid>" rsa2048 sign 1d 2>/dev/null
gpg --batch --export --armor signer@test.invalid >"$scratch/signer.asc"
echo "%_dbpath $scratch/rpmdb" >"$scratch/.rpmmacros"
HOME="$scratch" rpmkeys --import "$scratch/signer.asc"
HOME="$scratch" rpmsign --addsign --define "__gpg $(command -v gpg)" --define "_gpg_name signer@test.invalid" \
  "$rpm" >"$scratch/sign.log" 2>&1 || { cat "$scratch/sign.log" >&2; exit 1; }
set +e
HOME="$scratch" rpmlint "$rpm" >"$scratch/rpmlint.log" 2>&1
set -e
cat "$scratch/rpmlint.log"
grep -q ' 0 errors' "$scratch/rpmlint.log" || { echo "rpmlint found errors" >&2; exit 1; }
echo "RPM built; its requirements came from rpmbuild; rpmlint found no errors"
