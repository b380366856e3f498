# shellcheck shell=bash
# Sourced by the package tests, which set "work" (their folder) and "probe" (the folder of the
# window probe, WindowProbe.cpp). comes_up DIR HOME COMMAND... runs COMMAND in DIR with the home
# folder HOME until it ends, and fails unless the chooser came up, drawn with the program's icon,
# and closing it ended the program. The probe closes each window it sees, so a start ends by
# itself; the clock only bounds one that hangs.

fail() { echo "FAIL: $*" >&2; exit 1; }

# A screen of the size the program asks for, where the offscreen platform's own is smaller.
printf '{"screens": [{"name": "probe", "x": 0, "y": 0, "width": 1280, "height": 1024}]}\n' >"$work/screen.json"
chooser="shown: Morvel v5 -- KAVRO R&D Test Data Entries with Automatic Validations | icon 32x32"

comes_up() {
    local dir=$1 home=$2 log="$work/start.log" status
    shift 2
    (cd "$dir" && HOME="$home" XDG_CACHE_HOME="$home/.cache" QT_PLUGIN_PATH="$probe" \
        QT_QPA_GENERIC_PLUGINS=morvelwindowprobe QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
        timeout 120 "$@") 2>"$log" && status=0 || status=$?
    cat "$log"
    [ "$status" -ne 124 ] || fail "$* did not end within 120 s"
    grep -qxF "$chooser" "$log" || fail "$* in $dir did not show the chooser with Morvel's icon"
    [ "$status" -eq 0 ] || fail "$* ended with status $status after the chooser"
}
