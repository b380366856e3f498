#!/usr/bin/env bash
# The program unpacked from the package (check_package.sh) reads an Access code-table file through
# its converter, which it finds in ../libexec/morvel/ as installed: the chooser comes up, and the
# converted copy is in the cache.
#   check_converter.sh PROBE_DIR WORK_DIR FIXTURES_DIR
set -euo pipefail
probe=$1 work=$2
access="$3/jet/DateTestDatabase.mdb"
source "$(dirname "$0")/comes_up.sh"

if [ ! -f "$access" ]; then
    [ -z "${CI:-}" ] || fail "$access absent, which CI must have"
    echo "$access is absent: the installed converter is not checked"
    exit 77
fi
tables="$work/access" home="$work/access-home"
rm -rf "$tables" "$home"
mkdir -p "$tables" "$home"
cp "$access" "$tables/ncodes.mdb"
comes_up "$tables" "$home" "$work/root/usr/bin/morvel"
compgen -G "$home/.cache/morvel/*.sqlite" >/dev/null || fail "the Access file was not converted"
echo "The installed program converts an Access file."
