#!/bin/sh
# The desktop entry passes desktop-file-validate without an error, a warning or a hint.
#   validate_entry.sh ENTRY
if ! command -v desktop-file-validate >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
        echo "desktop-file-validate is absent, which CI must have (package desktop-file-utils)" >&2
        exit 1
    fi
    echo "desktop-file-validate is absent (package desktop-file-utils): the entry is not checked"
    exit 77
fi
out=$(desktop-file-validate "$1" 2>&1) && [ -z "$out" ] && exit 0
echo "$out" >&2
exit 1
