#!/usr/bin/env bash
# The menu's launcher as unpacked from the package (check_package.sh), started as the menu starts
# it, from a folder without code tables, with a home folder of its own for each case: what it
# leaves in ~/Morvel, and the box (morvel-message, seen by the window probe) in which it tells what
# keeps the program from starting, which then does not start. On standard error it says that
# alone, whatever the shell and the tools it runs would say.
#   check_launcher.sh PROBE_DIR WORK_DIR
set -euo pipefail
# A folder of its own for the logs of comes_up.sh, apart from check_converter.sh's, which runs
# beside this one.
probe=$1 root="$2/root" work="$2/launcher"
rm -rf "$work"
mkdir -p "$work/elsewhere"
cases=$work
source "$(dirname "$0")/comes_up.sh"
bin="$root/usr/bin"
sample="$root/usr/share/morvel/ncodes.mdb"
sum() { sha256sum <"$1" | cut -d' ' -f1; }

# A fresh home folder for a case; the launcher is started as the menu does, by name on the path.
new_home() { home="$cases/$1"; mkdir -p "$home"; }
launch() { comes_up "$cases/elsewhere" "$home" env PATH="$bin:$PATH" morvel-desktop; }
told() {  # told TEXT [PATH-FOLDER]: the launcher ends after a box with TEXT, and says it alone on stderr
    starts_with "shown: Error: $1 $ours" 1 "$cases/elsewhere" "$home" \
        env PATH="${2:+$2:}$bin:$PATH" morvel-desktop
    [ "$(cat "$work/start.log")" = "morvel-desktop: $1" ] ||
        fail "where it should say only \"morvel-desktop: $1\", the launcher said on stderr: $(cat "$work/start.log")"
}
# A database of the user's: the sample with its user version changed, which the program opens.
changed() {  # changed FILE VERSION
    cp "$sample" "$1"
    printf "\\x$2" | dd of="$1" bs=1 seek=63 conv=notrunc status=none
}
kept() {  # kept FILE STAMP: the file is the one there before
    [ "$(stat -c '%i %Y %s' "$1")" = "$2" ] || fail "the launcher replaced $1"
}

# First start: ~/Morvel made, the sample copied, its digest noted.
new_home first
launch
cmp "$home/Morvel/ncodes.mdb" "$sample" || fail "the sample was not copied"
[ "$(cat "$home/Morvel/.ncodes.mdb.sha256")" = "$(sum "$sample")" ] || fail "the copy's digest was not noted"
[ "$(ls -A "$home/Morvel" | tr '\n' ' ')" = ".ncodes.mdb.sha256 ncodes.mdb " ] ||
    fail "the first start left: $(ls -A "$home/Morvel")"
# The copy removed, the next start brings a fresh one, whose digest is noted once.
rm "$home/Morvel/ncodes.mdb"
launch
cmp "$home/Morvel/ncodes.mdb" "$sample" || fail "the removed copy was not brought back"
[ "$(cat "$home/Morvel/.ncodes.mdb.sha256")" = "$(sum "$sample")" ] || fail "the fresh copy's digest was noted again"
# Started with no standard error at all, it starts the program all the same.
# shellcheck disable=SC2016 # the inner shell expands its own argument
comes_up "$cases/elsewhere" "$home" sh -c 'exec "$0" 2>&-' "$bin/morvel-desktop"

# A copy the launcher made and nobody changed gives way to the package's newer sample.
new_home upgrade
mkdir -p "$home/Morvel"
changed "$home/Morvel/ncodes.mdb" 07
old=$(sum "$home/Morvel/ncodes.mdb")
echo "$old" >"$home/Morvel/.ncodes.mdb.sha256"
launch
cmp "$home/Morvel/ncodes.mdb" "$sample" || fail "the unchanged copy was not brought up to the new sample"
[ "$(cat "$home/Morvel/.ncodes.mdb.sha256")" = "$old
$(sum "$sample")" ] || fail "the new copy's digest was not noted"

# So does a copy of an earlier package's sample, which noted nothing.
new_home earlier
mkdir -p "$home/Morvel"
changed "$home/Morvel/ncodes.mdb" 07
earlier="$root/usr/share/morvel/earlier-samples.sha256"
cp "$earlier" "$cases/earlier.kept"
sum "$home/Morvel/ncodes.mdb" >>"$earlier"
launch
cp "$cases/earlier.kept" "$earlier"
cmp "$home/Morvel/ncodes.mdb" "$sample" || fail "the copy of an earlier sample was not brought up to the new sample"

# Kept: a copy the user changed since, a link to a copy, and a database of the user's without a
# note, in either case of its name.
new_home kept
mkdir -p "$home/Morvel"
changed "$cases/older" 07
for way in changed linked ncodes.mdb NCODES.MDB; do
    rm -f "$home/Morvel/"*
    sum "$cases/older" >"$home/Morvel/.ncodes.mdb.sha256"
    name=ncodes.mdb
    case $way in
    changed) changed "$home/Morvel/ncodes.mdb" 09 ;;
    linked) ln -s "$cases/older" "$home/Morvel/ncodes.mdb" ;;
    *) name=$way; rm "$home/Morvel/.ncodes.mdb.sha256"; changed "$home/Morvel/$name" 07 ;;
    esac
    touch -h -d 2001-02-03 "$home/Morvel/$name"
    before=$(stat -c '%i %Y %s' "$home/Morvel/$name")
    launch
    kept "$home/Morvel/$name" "$before"
    [ "$(ls "$home/Morvel")" = "$name" ] || fail "the launcher put beside $name ($way): $(ls -A "$home/Morvel")"
done

# Something other than a file at ncodes.mdb, in any case of its name: told, nothing put into it.
new_home not-a-file
mkdir -p "$home/Morvel/ncodes.mdb"
told "$home/Morvel/ncodes.mdb is not a file, and Morvel puts nothing into it. Move it away, or put your code tables there as the file ncodes.mdb, and start Morvel again."
[ -z "$(ls -A "$home/Morvel/ncodes.mdb")" ] || fail "the launcher put into the folder ncodes.mdb"
[ "$(ls -A "$home/Morvel")" = ncodes.mdb ] || fail "the launcher put beside the folder: $(ls -A "$home/Morvel")"
rmdir "$home/Morvel/ncodes.mdb"
ln -s nowhere "$home/Morvel/NCODES.MDB"
told "$home/Morvel/NCODES.MDB is not a file, and Morvel puts nothing into it. Move it away, or put your code tables there as the file ncodes.mdb, and start Morvel again."

# ~/Morvel a file, or a link to nowhere; a home folder in which it cannot be made.
for way in file link; do
    new_home "morvel-$way"
    if [ $way = file ]; then touch "$home/Morvel"; else ln -s nowhere "$home/Morvel"; fi
    told "$home/Morvel is not a folder. Morvel works in that folder: move what is there away, or make it a folder, and start Morvel again."
done
# A HOME that is not an existing folder, one that is not there or a file: told, and nothing made.
for way in missing file; do
    home="$cases/home-$way"
    if [ $way = file ]; then echo kept >"$home"; else home="$home/deeper"; fi
    told "Morvel cannot find your home folder $home: there is no folder there. Set HOME to your home folder and start Morvel again."
    if [ $way = file ]; then
        [ "$(cat "$home")" = kept ] || fail "the launcher changed the file HOME names"
    else
        [ ! -e "$cases/home-$way" ] || fail "the launcher made the HOME that was not there: $(find "$cases/home-$way")"
    fi
done
if [ "$(id -u)" -ne 0 ]; then  # root opens any folder and reads any file
    new_home closed
    mkdir -m 000 "$home/Morvel"
    told "Morvel cannot open its working folder $home/Morvel. Give yourself the right to open it (chmod u+rwx) and start Morvel again."
    chmod 700 "$home/Morvel"
    # A database it cannot read is the program's to tell: the launcher says nothing of it.
    new_home unreadable
    mkdir -p "$home/Morvel"
    install -m 000 /dev/null "$home/Morvel/ncodes.mdb"
    probed "$cases/elsewhere" "$home" env PATH="$bin:$PATH" morvel-desktop
    ! grep -F morvel-desktop "$work/start.log" || fail "the launcher spoke of an unreadable database"
fi

# A copy of the sample cut short (cp fails part way, as on a full disc) or not renamed (mv
# fails), or its digest not noted (the shell cannot write the record): told, and nothing is left
# for the next start to take for the user's database. The tools' own complaints are not shown.
faults="$cases/faults"
mkdir -p "$faults/cp" "$faults/mv" "$faults/mkdir"
# shellcheck disable=SC2016 # the shims expand their own arguments
printf '#!/bin/sh\nhead -c 1000 "$1" >"$2"\necho "cp: error writing $2: No space left on device" >&2\nexit 1\n' \
    >"$faults/cp/cp"
for tool in mv mkdir; do
    printf '#!/bin/sh\necho "%s: Permission denied" >&2\nexit 1\n' $tool >"$faults/$tool/$tool"
done
chmod +x "$faults/cp/cp" "$faults/mv/mv" "$faults/mkdir/mkdir"
# A working folder that cannot be made (as where the home folder is not the user's to write in).
new_home failing-mkdir
told "Morvel cannot make its working folder $home/Morvel. Make sure you may write in $home, or make that folder yourself, and start Morvel again." "$faults/mkdir"
[ -z "$(ls -A "$home")" ] || fail "a failed mkdir left: $(ls -A "$home")"
new_home record-a-folder
mkdir -p "$home/Morvel/.ncodes.mdb.sha256"
told "The sample code tables could not be copied into $home/Morvel. Free some space there, or make it writable, or put your own ncodes.mdb into it, and start Morvel again."
[ "$(ls -A "$home/Morvel")" = .ncodes.mdb.sha256 ] || fail "a copy not noted left: $(ls -A "$home/Morvel")"
for failing in cp mv; do
    new_home "failing-$failing"
    told "The sample code tables could not be copied into $home/Morvel. Free some space there, or make it writable, or put your own ncodes.mdb into it, and start Morvel again." "$faults/$failing"
    [ -z "$(find "$home/Morvel" -name '*ncodes*' ! -name .ncodes.mdb.sha256)" ] ||
        fail "a failed $failing left: $(ls -A "$home/Morvel")"
done
# A newer sample that cannot be copied: told, and the program starts with the copy there.
new_home failing-upgrade
mkdir -p "$home/Morvel"
changed "$home/Morvel/ncodes.mdb" 07
sum "$home/Morvel/ncodes.mdb" >"$home/Morvel/.ncodes.mdb.sha256"
before=$(stat -c '%i %Y %s' "$home/Morvel/ncodes.mdb")
comes_up "$cases/elsewhere" "$home" env PATH="$faults/cp:$bin:$PATH" morvel-desktop
grep -qxF "shown: Error: The newer sample code tables could not be copied into $home/Morvel; Morvel starts with the ones there. Free some space there, or make it writable, to have them at the next start. $ours" \
    "$work/shown.log" || fail "the failed copy of the newer sample was not told"
grep -qxF "morvel-desktop: The newer sample code tables could not be copied into $home/Morvel; Morvel starts with the ones there. Free some space there, or make it writable, to have them at the next start." \
    "$work/start.log" && ! grep -q '^cp: ' "$work/start.log" ||
    fail "the launcher did not say, alone, that the newer sample was not copied"
kept "$home/Morvel/ncodes.mdb" "$before"

# HOME unset: the home folder of the user's account (getent stands in for the account's entry).
shim="$cases/getent"
mkdir -p "$shim"
new_home account
printf '#!/bin/sh\necho "someone:x:%s:%s::%s:/bin/sh"\n' "$(id -u)" "$(id -g)" "$home" >"$shim/getent"
chmod +x "$shim/getent"
comes_up "$cases/elsewhere" "$cases/elsewhere" env -u HOME PATH="$shim:$bin:$PATH" morvel-desktop
cmp "$home/Morvel/ncodes.mdb" "$sample" || fail "with HOME unset the account's home folder was not taken"
printf '#!/bin/sh\nexit 2\n' >"$shim/getent"
home="$cases/elsewhere"
starts_with "shown: Error: Morvel cannot tell your home folder: HOME is not set and your account names none. Set HOME and start Morvel again. $ours" \
    1 "$cases/elsewhere" "$home" env -u HOME PATH="$shim:$bin:$PATH" morvel-desktop

# What keeps the program from starting on the desktop, told in one line: no display (none named,
# none that answers where named, or a platform of Qt's that cannot open one), or a platform that
# Qt does not have, named in QT_QPA_PLATFORM or by -platform, with a display that answers. The
# launcher says it alone and makes nothing in the home folder; the program says it alone and ends,
# where Qt would abort; the box ends with status 1 saying nothing, so that the launcher's message
# stands alone. Each case: the display's and platform's variables, what is started with what
# arguments, what it says on stderr.
graphical="Morvel needs a graphical session, and no display answers here (DISPLAY, WAYLAND_DISPLAY). Start Morvel on the desktop."
unknown() {  # unknown NAME VARIABLE: what is said of a platform Qt does not have
    local advice="Unset QT_QPA_PLATFORM, or set it to a platform Qt has"
    [ "$2" = -platform ] && advice="Leave out -platform, or give it a platform Qt has"
    echo "Morvel cannot start on the platform \"$1\": Qt has no such platform ($2). $advice, and start Morvel again."
}
mkdir -p "$cases/tables"
cp "$sample" "$cases/tables/"
box="$root/usr/libexec/morvel/morvel-message"
cases_told="|launcher|morvel-desktop: $graphical
|program|morvel: $graphical
|box|
DISPLAY=:7913 WAYLAND_DISPLAY=morvel-nowhere XDG_SESSION_TYPE=wayland|launcher|morvel-desktop: $graphical
DISPLAY=:7913 WAYLAND_DISPLAY=morvel-nowhere XDG_SESSION_TYPE=wayland|program|morvel: $graphical
QT_QPA_PLATFORM=xcb|launcher|morvel-desktop: $graphical
QT_QPA_PLATFORM=xcb|program|morvel: $graphical"
# A display that answers: an X server of the test's own, on a display number it finds free, which
# it writes once it takes connections.
if checker Xvfb xvfb; then
    mkfifo "$work/display"
    Xvfb -displayfd 5 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
    read -r number <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    x="DISPLAY=:$number"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$x" "$box" --probe >/dev/null 2>&1 ||
        fail "the display of Xvfb ($x) does not answer the box"
    cases_told+="
$x QT_QPA_PLATFORM=xbc|launcher|morvel-desktop: $(unknown xbc QT_QPA_PLATFORM)
$x QT_QPA_PLATFORM=xbc|program|morvel: $(unknown xbc QT_QPA_PLATFORM)
$x QT_QPA_PLATFORM=xbc|box|
$x|launcher -platform xbc|morvel-desktop: $(unknown xbc -platform)
$x|program -platform Xbc|morvel: $(unknown xbc -platform)
$x QT_QPA_PLATFORM=offscreen|launcher --platform xbc|morvel-desktop: $(unknown xbc -platform)"
else
    echo "The cases of a platform Qt does not have, with a display that answers, are not checked"
fi
new_home no-display
while IFS='|' read -r display started want; do
    read -r what arguments <<<"$started"
    case $what in
    launcher) run=(env PATH="$bin:$PATH" morvel-desktop) ;;
    program) run=("$bin/morvel") ;;
    box) run=("$box" "$graphical") ;;
    esac
    status=0
    # shellcheck disable=SC2086 # the variables and the arguments are words of their own
    (cd "$cases/tables" && HOME="$home" timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE $display "${run[@]}" $arguments) 2>"$work/start.log" || status=$?
    [ "$status" -eq 1 ] || fail "with ${display:-no display named} the $started ended with status $status, not 1"
    [ "$(cat "$work/start.log")" = "$want" ] ||
        fail "with ${display:-no display named} the $started said on stderr, where it should say \"$want\": $(cat "$work/start.log")"
    [ -z "$(ls -A "$home")" ] || fail "with ${display:-no display named} the $started made: $(ls -A "$home")"
done <<<"$cases_told"
echo "The launcher keeps, brings up and tells as it should."
