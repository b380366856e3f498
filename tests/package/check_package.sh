#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as Debian would: lintian, the hardening
# of its programs, its AppStream metadata and its icons; what it holds and depends on. Then it
# unpacks it into a folder and starts the program it installs there without a display, in a folder
# with the sample code tables. The unpacked tree stays in WORK_DIR/root for check_converter.sh and
# check_launcher.sh.
#   check_package.sh BUILD_DIR VERSION PROBE_DIR WORK_DIR
set -euo pipefail
build=$1 version=$2 probe=$3 work=$4

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/comes_up.sh"
# Made under the narrowest umask, which no folder or file of the package may take its mode from.
(umask 077 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb="$work/out/morvel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"
! ar tv "$deb" | grep -v '^rw-r--r-- 0/0 ' || fail "these parts of the .deb are not of mode 0644 or not root's"

[ "$(dpkg-deb -f "$deb" Package)" = morvel ] || fail "the package is not named morvel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# A Debian revision, so that a package rebuilt with a higher one is an upgrade, also of the
# packages made before there was one.
[[ "$version" == *-* ]] && dpkg --compare-versions "$version" gt "${version%-*}" ||
    fail "the version $version has no Debian revision"

# Depends as dpkg-shlibdeps computed it: the runtime libraries of Qt 6, libmdb, SQLite and libacl; the
# SVG plug-in's package and that of the font the screens are laid out for; never a development
# package.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
for wanted in 'libqt6core6' 'libqt6gui6' 'libqt6widgets6' 'libqt6printsupport6' 'libqt6svg6' \
              'libmdb[0-9]' 'libsqlite3-[0-9]' 'libacl1' 'fonts-dejavu-core$'; do
    grep -q "^$wanted" <<<"$depends" || fail "Depends names no package $wanted"
done
! grep -- '-dev$' <<<"$depends" || fail "Depends names a development package"

# Exactly these files, all under /usr; the programs executable, every folder open to all, all
# of them root's.
listing=$(dpkg-deb -c "$deb")
! awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $2 != "root/root"' <<<"$listing" | grep . ||
    fail "these folders are not of mode 0755 or not root's"
files=$(awk '$1 !~ /^d/ {print $1, $6}' <<<"$listing" | sort -k2)
expected="-rwxr-xr-x ./usr/bin/morvel
-rwxr-xr-x ./usr/bin/morvel-desktop
-rwxr-xr-x ./usr/libexec/morvel/morvel-mdbconvert
-rwxr-xr-x ./usr/libexec/morvel/morvel-message
-rw-r--r-- ./usr/share/applications/morvel.desktop
-rw-r--r-- ./usr/share/doc/morvel/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/morvel/copyright"
for size in 128 16 22 24 256 32 48 64; do
    expected+="
-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/morvel.png"
done
expected+="
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/morvel.svg
-rw-r--r-- ./usr/share/lintian/overrides/morvel
-rw-r--r-- ./usr/share/man/man1/morvel-desktop.1.gz
-rw-r--r-- ./usr/share/man/man1/morvel.1.gz
-rw-r--r-- ./usr/share/metainfo/example.kavro.morvel.metainfo.xml
-rw-r--r-- ./usr/share/morvel/earlier-samples.sha256
-rw-r--r-- ./usr/share/morvel/ncodes.mdb"
[ "$files" = "$expected" ] || fail "the package holds, with modes:
$files
where it should hold:
$expected"
! awk '{print $6}' <<<"$listing" | grep -vE '^\./(usr/.*)?$' || fail "a path outside /usr"

root="$work/root"
dpkg-deb -x "$deb" "$root"

# The changelog's latest entry is this package's (check_changelog.sh checks how it is made).
gzip -dc "$root/usr/share/doc/morvel/changelog.Debian.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not of $version: $(head -1 "$work/changelog")"

# Debian's own checks, where their tools are installed; CI has them (scripts/deps).
# lintian, all of it: no error, warning, note or pedantic remark (the package's overrides aside).
if checker lintian lintian; then
    tags=$(lintian -EvIL +pedantic "$deb" 2>/dev/null | grep -E '^[A-Z]: ' || true)
    [ -z "$tags" ] || fail "lintian says:
$tags"
fi
# Every program built with Debian's hardening. Control-flow protection is left out: Debian 12's
# toolchain marks no program for it (its start files carry no such mark) and dpkg-buildflags
# there asks for none.
if checker hardening-check devscripts; then
    hardening-check --nocfprotection "$root/usr/bin/morvel" "$root/usr/libexec/morvel/morvel-mdbconvert" \
        "$root/usr/libexec/morvel/morvel-message" >"$work/hardening.log" ||
        { cat "$work/hardening.log" >&2; fail "hardening-check finds a program unhardened"; }
fi
if checker appstreamcli appstream; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/example.kavro.morvel.metainfo.xml" ||
        fail "the AppStream metadata is not valid"
    grep -qx '  <launchable type="desktop-id">morvel.desktop</launchable>' \
        "$root/usr/share/metainfo/example.kavro.morvel.metainfo.xml" || fail "the metadata names no menu entry"
fi
# The icon drawn at each size, square.
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/morvel.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done

# The program itself, where the code tables are.
tables="$work/tables"
mkdir -p "$tables" "$work/home"
cp "$root/usr/share/morvel/ncodes.mdb" "$tables/"
comes_up "$tables" "$work/home" "$root/usr/bin/morvel"

# The menu entry names the launcher, which it finds on the search path, and the icon.
entry="$root/usr/share/applications/morvel.desktop"
launcher=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/$launcher" ] || fail "the menu entry starts $launcher, which is not in /usr/bin"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg" ] ||
    fail "the menu entry's icon is not installed"
echo "The package holds, depends on and starts what it should, and Debian's checks pass."
