# shellcheck shell=bash
# Sourced by the package tests, which set "work" (their folder) and "probe" (the folder of the
# window probe, WindowProbe.cpp). The probe closes each window it sees, so a start ends by itself;
# the clock only bounds one that hangs. What is started runs on the offscreen platform, with no
# display named: the platform is one of Qt's own, and needs none.
#   probed DIR HOME COMMAND...: runs COMMAND in DIR with the home folder HOME until it ends; the
#     windows it showed are in $work/shown.log, what it said on stderr in $work/start.log, and its
#     status in "status".
#   starts_with LINE STATUS DIR HOME COMMAND...: runs COMMAND in DIR with the home folder HOME until
#     it ends, and fails unless it showed the window LINE names and ended with STATUS.
#   comes_up DIR HOME COMMAND...: the same for the chooser, drawn with the program's icon, whose
#     close ends the program with status 0.
#   checker COMMAND PACKAGE: true where COMMAND is there; false, saying so, where it is not, except
#     under CI, which fails.

fail() { echo "FAIL: $*" >&2; exit 1; }
# A tool a check needs, which a developer may lack; CI has each (scripts/deps installs it).
checker() {  # checker COMMAND PACKAGE: true where COMMAND is there
    command -v "$1" >/dev/null 2>&1 && return 0
    [ -z "${CI:-}" ] || fail "$1 is absent, which CI must have (package $2)"
    echo "$1 is absent (package $2): not checked"
    return 1
}

# A screen of the size the program asks for, where the offscreen platform's own is smaller.
printf '{"screens": [{"name": "probe", "x": 0, "y": 0, "width": 1280, "height": 1024}]}\n' >"$work/screen.json"
# What a window of Morvel's, the launcher's box among them, shows besides its caption and text: the
# program's icon, and the window class and menu entry by which a taskbar knows it for Morvel.
ours="| icon 32x32 | class morvel Morvel | entry morvel"
chooser="shown: Morvel v5 -- KAVRO R&D Test Data Entries with Automatic Validations $ours"

probed() {
    local dir=$1 home=$2
    shift 2
    status=0
    rm -f "$work/shown.log"
    (cd "$dir" && HOME="$home" XDG_CACHE_HOME="$home/.cache" QT_PLUGIN_PATH="$probe" \
        QT_QPA_GENERIC_PLUGINS=morvelwindowprobe QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
        MORVEL_WINDOW_PROBE_LOG="$work/shown.log" env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$@") 2>"$work/start.log" || status=$?
    touch "$work/shown.log"
    cat "$work/shown.log" "$work/start.log"
    [ "$status" -ne 124 ] || fail "$* did not end within 120 s"
}

starts_with() {
    local line=$1 want=$2 dir=$3
    shift 2
    probed "$@"
    shift 2
    grep -qxF "$line" "$work/shown.log" || fail "$* in $dir did not show: $line"
    [ "$status" -eq "$want" ] || fail "$* ended with status $status, not $want"
}

comes_up() { starts_with "$chooser" 0 "$@"; }
