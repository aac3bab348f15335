#!/usr/bin/env bash
# Checks the packages as a user gets them. The Debian package: lintian finds
# no errors in it and no unhardened binary; it depends on what JUCE loads at
# run time; apt installs
# it with exactly the files of installed-files.txt under /usr, binaries
# hardened and without compiler notes; the renderer runs without any X
# library, the app without all but libX11 (without-libraries.sh); the host
# check finds and plays the VST3 and LV2 from /usr/lib (the build's own
# bundles moved out of reach meanwhile); pondwalker-render and the app start
# by name; apt purges it without leaving anything of it behind. The portable
# archive: installed twice into an empty home beside a file of the user's,
# it leaves exactly the expected files; uninstalled, only the user's file;
# the same into homes with unusual names and with installs stopped halfway
# (installer-homes.sh).
#
# Usage: tests/package/check.sh <dist folder> <release build folder>
# Needs root or sudo (apt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
artefacts=$build/Pondwalker_artefacts/Release
work=$(mktemp -d)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

fail () { echo "package check: $*" >&2; exit 1; }

cleanup () {
    [ -d "$work/aside/Pondwalker.vst3" ] && mv "$work/aside/Pondwalker.vst3" "$artefacts/VST3/"
    [ -d "$work/aside/Pondwalker.lv2" ] && mv "$work/aside/Pondwalker.lv2" "$artefacts/LV2/"
    rm -rf "$work"
}
trap cleanup EXIT

# Lines of $1 that differ from the sorted lines on stdin, as a diff.
same_as () { diff -u "$1" - >&2 || fail "$2"; }

apt () { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y "$@" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get $1 failed"; }; }

# --- The Debian package -------------------------------------------------
deb=$dist/pondwalker_${version}_amd64.deb
# The full report, information tags included, stays in the log.
lintian --display-info "$deb" >"$work/lintian.txt" || { cat "$work/lintian.txt"; fail "lintian found errors in $deb"; }
cat "$work/lintian.txt"
! grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' "$work/lintian.txt" || fail "lintian finds unhardened binaries"

# JUCE opens the X libraries itself, so shlibdeps cannot name them.
has_relation () { dpkg-deb -f "$deb" "$1" | tr -d ' ' | tr ',' '\n' | grep -qx "$2"; }
for package in fonts-dejavu-core libx11-6; do
    has_relation Depends "$package" || fail "the package does not depend on $package"
done
for package in libxcursor1 libxext6 libxinerama1 libxrandr2 libxrender1 libxss1; do
    has_relation Recommends "$package" || has_relation Depends "$package" || fail "the package neither depends on nor recommends $package"
done
if dpkg-query -W pondwalker >/dev/null 2>&1; then
    apt purge pondwalker
fi
apt install "$deb"
dpkg-query -L pondwalker | sort >"$work/deb-paths"
while read -r path; do [ -d "$path" ] || echo "$path"; done <"$work/deb-paths" >"$work/deb-files"
sed 's|^|/usr/|' "$here/installed-files.txt" >"$work/expected-deb-files"
same_as "$work/expected-deb-files" "the package's files differ from installed-files.txt" <"$work/deb-files"
sh "$here/../docs/check_man_pages.sh" /usr/share/man/man1/pondwalker.1.gz /usr/share/man/man1/pondwalker-render.1.gz \
    || fail "man does not render the installed man pages"

while read -r path; do
    [ "$(head -c 4 "$path" | tr -d '\0')" = $'\x7fELF' ] || continue
    readelf -SW "$path" | grep -q ' \.comment ' && fail "$path carries a .comment section"
    readelf -lW "$path" | grep -q GNU_RELRO || fail "$path has no read-only relocations"
    readelf -dW "$path" | grep -qE 'FLAGS.*(BIND_NOW| NOW)' || fail "$path does not bind at load"
done <"$work/deb-files"

# The maker's web site and address, as hosts show them.
for field in '<https://brindlewick.example>' '<mailto:support@brindlewick.example>'; do
    grep -qF "$field" /usr/lib/lv2/Pondwalker.lv2/dsp.ttl || fail "the LV2 description lacks $field"
    field=${field#<}
    grep -qaF "${field%>}" /usr/lib/vst3/Pondwalker.vst3/Contents/x86_64-linux/Pondwalker.so || fail "the VST3 factory lacks ${field%>}"
done

mkdir -p "$work/home"
x_libraries=(libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrender.so.1 libXrandr.so.2 libXss.so.1)
! ldd /usr/bin/pondwalker-render | grep -E '^[[:space:]]*libX' || fail "pondwalker-render links X libraries"
"$here/without-libraries.sh" libX11.so.6 "${x_libraries[@]}" -- pondwalker-render --preset Default --output "$work/without-x.mid" >/dev/null \
    || fail "pondwalker-render does not run without the X libraries"
[ "$(head -c 4 "$work/without-x.mid")" = MThd ] || fail "pondwalker-render wrote no MIDI file without the X libraries"
# xvfb-run starts the display first, outside the namespace.
HOME=$work/home PWK_AUTORUN_QUIT=2 timeout 60 xvfb-run -a "$here/without-libraries.sh" "${x_libraries[@]}" -- pondwalker \
    || fail "the app does not start with only libX11 of the X libraries"

mkdir -p "$work/aside"
mv "$artefacts/VST3/Pondwalker.vst3" "$artefacts/LV2/Pondwalker.lv2" "$work/aside/"
HOME=$work/home PONDWALKER_VST3_BUNDLE=/usr/lib/vst3/Pondwalker.vst3 PONDWALKER_LV2_BUNDLE=/usr/lib/lv2/Pondwalker.lv2 \
    "$build/tests/host/pondwalker_hostcheck" --gtest_brief=1 --gtest_filter='Vst3HostCheck.*:Lv2HostCheck.*' \
    || fail "the host check failed on the installed bundles"
mv "$work/aside/Pondwalker.vst3" "$artefacts/VST3/"
mv "$work/aside/Pondwalker.lv2" "$artefacts/LV2/"

[ "$(command -v pondwalker-render)" = /usr/bin/pondwalker-render ] || fail "pondwalker-render is not the installed one on PATH"
pondwalker-render --preset Default --output "$work/Default.mid" >/dev/null
[ "$(head -c 4 "$work/Default.mid")" = MThd ] || fail "pondwalker-render wrote no MIDI file"
HOME=$work/home PWK_AUTORUN_QUIT=2 timeout 60 xvfb-run -a pondwalker || fail "the app did not start and quit by name"

apt purge pondwalker
! dpkg-query -W -f='${Status}' pondwalker 2>/dev/null | grep -q installed || fail "apt left the package registered"
while read -r path; do
    if [ -d "$path" ]; then
        # Empty folders may be other packages' own (hicolor's icon folders).
        [ -n "$(ls -A "$path")" ] || dpkg-query -S "$path" >/dev/null 2>&1 || echo "$path (empty folder)"
    elif [ -e "$path" ]; then
        echo "$path"
    fi
done <"$work/deb-paths" | same_as /dev/null "the purged package left these behind"

# --- The portable archive -----------------------------------------------
home=$work/archive-home
mkdir -p "$home/.local/share/applications"
echo "[Desktop Entry]" >"$home/.local/share/applications/users-own.desktop"
tar -xzf "$dist/pondwalker-${version}-linux-x86_64.tar.gz" -C "$work"
tree=$work/pondwalker-${version}-linux-x86_64
HOME=$home bash "$tree/install.sh" >/dev/null
HOME=$home bash "$tree/install.sh" >/dev/null

{
    sed -e 's|^lib/vst3/|.vst3/|' -e 's|^lib/lv2/|.lv2/|' -e 's|^bin/|.local/bin/|' -e 's|^share/|.local/share/|' \
        "$here/installed-files.txt"
    printf '%s\n' .local/share/pondwalker/install-manifest .local/share/pondwalker/uninstall.sh \
        .local/share/applications/users-own.desktop
} | LC_ALL=C sort >"$work/expected-home"
find "$home" -type f -printf '%P\n' | LC_ALL=C sort | same_as "$work/expected-home" "the archive installed other files than expected"
find "$home" -type d -empty -printf '%P\n' | same_as /dev/null "the archive left empty folders"
grep -qxF "Exec=\"$home/.local/bin/pondwalker\"" "$home/.local/share/applications/pondwalker.desktop" \
    || fail "the menu entry does not start the installed app"
"$home/.local/bin/pondwalker-render" --preset Default --output "$work/from-archive.mid" >/dev/null
sh "$here/../docs/check_man_pages.sh" "$home/.local/share/man/man1/pondwalker.1.gz" \
    "$home/.local/share/man/man1/pondwalker-render.1.gz" || fail "man does not render the archive's man pages"

HOME=$home bash "$home/.local/share/pondwalker/uninstall.sh" >/dev/null
printf '%s\n' .local .local/share .local/share/applications .local/share/applications/users-own.desktop >"$work/expected-left"
find "$home" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | same_as "$work/expected-left" "uninstall.sh removed other files than the archive installed"

bash "$here/installer-homes.sh" "$tree"

echo "package check: the Debian package and the portable archive install, run and uninstall cleanly"
