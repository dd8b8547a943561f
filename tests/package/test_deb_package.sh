#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack from the build
# folder, checked by lintian (no error, no warning), unpacked with
# dpkg-deb -x into a temporary root, and its programs run from there: the
# version, an import and an export, the pop-up client found from the
# program's own location (and its absence reported), the manual pages
# without warnings.
#
#   bash tests/package/test_deb_package.sh BUILD_DIR CPACK
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR CPACK}")
cpack=${2:?usage: $0 BUILD_DIR CPACK}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/vellamor_*.deb)
echo "built $(basename "$deb")"

fields=$(dpkg-deb -f "$deb")
grep -q '^Recommends: tmux' <<<"$fields" || fail "tmux is not recommended: $fields"

if command -v lintian >/dev/null; then
  # Errors and warnings fail; the informational tags are shown.
  lintian --no-tag-display-limit "$deb" 2>/dev/null | tee "$work/lintian" || true
  ! grep -E '^[EW]: ' "$work/lintian" || fail "lintian reports errors or warnings"
else
  echo "lintian is not installed (Debian package lintian): not checked"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/vellamor usr/bin/vellamor-convert usr/libexec/vellamor/vellamor-popup \
  usr/share/man/man1/vellamor.1.gz usr/share/man/man1/vellamor-convert.1.gz usr/share/doc/vellamor/copyright; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done

# Every shared library a program of the package needs comes from a package
# it depends on (a statically linked program needs none).
package_of() {
  local path
  path=$(ldconfig -p | awk -v so="$1" '$1 == so { print $NF; exit }')
  [ -n "$path" ] || return 0
  { dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null; } | head -1 | cut -d: -f1
}
for program in usr/bin/vellamor usr/bin/vellamor-convert usr/libexec/vellamor/vellamor-popup; do
  for so in $(readelf -d "$root/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    pkg=$(package_of "$so")
    [ -n "$pkg" ] || fail "$program needs $so, which no installed package holds"
    grep -Eq "^Depends: (.*[ ,])?${pkg//+/\\+}( |,|$)" <<<"$fields" ||
      fail "$program needs $so of $pkg, which the package does not depend on: $fields"
  done
done

export VELLAMOR_HOME="$work/home"
mkdir -p "$VELLAMOR_HOME"
# The version, from the programs of the package.
"$root/usr/bin/vellamor-convert" --version | grep -qx 'vellamor-convert 5.0a' || fail "vellamor-convert --version"
"$root/usr/bin/vellamor" --version </dev/null | grep -qx 'Vellamor 5.0a' || fail "vellamor --version"
TERM=xterm "$root/usr/bin/vellamor" '/?' </dev/null | grep -q 'Vellamor v:5.0a' || fail "vellamor shows no usage screen"

# An import and an export.
printf 'LastName,FirstName,Phone1\r\nLovelace,Ada,555-123-4567\r\n' >"$work/in.csv"
"$root/usr/bin/vellamor-convert" import "$work/in.csv" 2>"$work/err" || { cat "$work/err"; fail "import"; }
"$root/usr/bin/vellamor-convert" export >"$work/out.vcf" 2>"$work/err" || { cat "$work/err"; fail "export"; }
grep -q '^FN:Ada Lovelace' "$work/out.vcf" || fail "the export lacks the imported contact: $(cat "$work/out.vcf")"

# Inside tmux the program looks for its pop-up client: found in the
# package's helpers folder it goes on quietly (this tmux server does not
# exist, so it then runs as an ordinary program); removed, it is missed
# aloud.
popup_message() {
  TMUX="$work/no-server,1,0" TERM=xterm "$root/usr/bin/vellamor" '/?' </dev/null 2>&1 >/dev/null || true
}
[ -z "$(popup_message)" ] || fail "the pop-up client was not found: $(popup_message)"
rm "$root/usr/libexec/vellamor/vellamor-popup"
popup_message | grep -q 'the pop-up client is not installed' || fail "a missing pop-up client went unsaid"

# The manual pages, as man reads them from the package.
for page in vellamor vellamor-convert; do
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
echo "package ok"
