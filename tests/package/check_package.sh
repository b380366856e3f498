#!/usr/bin/env bash
# Makes the Debian package from a built tree, checks what it holds and what it depends on, unpacks
# it into a folder and starts what it installs there, without a display: the program in a folder
# with the sample code tables, and the menu's launcher with an empty home folder, then again with a
# database of the user's there. The unpacked tree stays in WORK_DIR/root for check_converter.sh.
#   check_package.sh BUILD_DIR VERSION PROBE_DIR WORK_DIR
set -euo pipefail
build=$1 version=$2 probe=$3 work=$4

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/comes_up.sh"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb="$work/out/morvel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

[ "$(dpkg-deb -f "$deb" Package)" = morvel ] || fail "the package is not named morvel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Depends as dpkg-shlibdeps computed it: the runtime libraries of Qt 6, libmdb and SQLite, and the
# SVG plug-in's package; never a development package.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
for wanted in 'libqt6core6' 'libqt6gui6' 'libqt6widgets6' 'libqt6printsupport6' 'libqt6svg6' \
              'libmdb[0-9]' 'libsqlite3-[0-9]'; do
    grep -q "^$wanted" <<<"$depends" || fail "Depends names no package $wanted"
done
! grep -- '-dev$' <<<"$depends" || fail "Depends names a development package"

# Exactly these files, all under /usr; the programs executable.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $1, $6}' <<<"$listing" | sort -k2)
expected="-rwxr-xr-x ./usr/bin/morvel
-rwxr-xr-x ./usr/bin/morvel-desktop
-rwxr-xr-x ./usr/libexec/morvel/morvel-mdbconvert
-rw-r--r-- ./usr/share/applications/morvel.desktop
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/morvel.svg
-rw-r--r-- ./usr/share/morvel/ncodes.mdb"
[ "$files" = "$expected" ] || fail "the package holds, with modes:
$files
where it should hold:
$expected"
awk '{print $6}' <<<"$listing" | grep -qx './usr/share/morvel/help/' || fail "no help folder"
! awk '{print $6}' <<<"$listing" | grep -vE '^\./(usr/.*)?$' || fail "a path outside /usr"

root="$work/root"
dpkg-deb -x "$deb" "$root"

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

# The launcher as the menu starts it, from a folder without code tables and with an empty home:
# the working folder is made, with the sample code tables.
home="$work/launcher-home"
mkdir -p "$home" "$work/elsewhere"
comes_up "$work/elsewhere" "$home" env PATH="$root/usr/bin:$PATH" "$launcher"
cmp "$home/Morvel/ncodes.mdb" "$root/usr/share/morvel/ncodes.mdb" || fail "the sample was not copied"

# Started again, the launcher keeps the database the user put there, in either case of its name.
for name in ncodes.mdb NCODES.MDB; do
    rm -f "$home/Morvel/"*
    cp "$tables/ncodes.mdb" "$home/Morvel/$name"
    touch -d 2001-02-03 "$home/Morvel/$name"
    before=$(stat -c '%i %Y %s' "$home/Morvel/$name")
    comes_up "$work/elsewhere" "$home" "$root/usr/bin/morvel-desktop"
    [ "$(ls -A "$home/Morvel")" = "$name" ] || fail "the launcher put beside $name: $(ls -A "$home/Morvel")"
    [ "$(stat -c '%i %Y %s' "$home/Morvel/$name")" = "$before" ] || fail "the launcher replaced $name"
done
# A copy of the sample cut short (cp fails part way) or not renamed (mv fails) is never left for
# the next start to take for the user's database; the program starts all the same and says what
# it lacks.
faults="$work/faults"
mkdir -p "$faults/cp" "$faults/mv"
# shellcheck disable=SC2016 # the shims expand their own arguments
printf '#!/bin/sh\nhead -c 1000 "$1" >"$2"\nexit 1\n' >"$faults/cp/cp"
printf '#!/bin/sh\nexit 1\n' >"$faults/mv/mv"
chmod +x "$faults/cp/cp" "$faults/mv/mv"
for failing in cp mv; do
    home="$work/home-$failing"
    mkdir -p "$home"
    starts_with "shown: Error: ncodes.mdb was not found in the path. | icon 32x32" 1 "$work/elsewhere" "$home" \
        env PATH="$faults/$failing:$root/usr/bin:$PATH" "$launcher"
    grep -q "could not be copied" "$work/start.log" || fail "the launcher did not say why ($failing)"
    [ -z "$(ls -A "$home/Morvel")" ] || fail "a failed $failing left: $(ls -A "$home/Morvel")"
done
echo "The package holds, depends on and starts what it should."
