#!/usr/bin/env bash
# How the package's changelog is made (cmake/MorvelChangelog.cmake), as configuring a build folder
# makes it: a revision of the sources has their entries as they are, with no date of the build; a
# rebuild's entry is dated at SOURCE_DATE_EPOCH, the same in any folder, and keeps its date when
# made again without it; a later rebuild keeps the entries of the earlier ones.
#   check_changelog.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
maintainer="Someone <someone@example.org>"
version=$(sed -n '1s/^morvel (\([^)]*\)-1).*/\1/p' "$src/res/package/changelog.in")
[ -n "$version" ] || fail "the sources' changelog begins with no first revision: $(head -1 "$src/res/package/changelog.in")"

make() {  # make FOLDER REVISION [SOURCE_DATE_EPOCH]: configures FOLDER's changelog for REVISION
    mkdir -p "$work/$1"
    env ${3:+SOURCE_DATE_EPOCH=$3} cmake -DSOURCE="$src/res/package/changelog.in" -DRECORD="$work/$1/record" \
        -DOUTPUT="$work/$1/changelog" -DVERSION="$version" -DREVISION="$2" -DMAINTAINER="$maintainer" \
        -P "$src/cmake/MorvelChangelog.cmake"
}
has() {  # has FOLDER VERSION...: the entries, newest first, of a changelog dpkg reads
    local file="$work/$1/changelog" entries
    shift
    entries=$(dpkg-parsechangelog -l "$file" --format rfc822 --all | sed -n 's/^Version: //p' | tr '\n' ' ')
    [ "$entries" = "$* " ] || fail "$file has the entries $entries, not $*"
}
at() { LC_ALL=C date -u -R -d "@$1"; }  # the date of an entry made at SOURCE_DATE_EPOCH $1

# The first revision: the sources' entries, whenever made.
make a 1 1800000000
sed "s/@MORVEL_DEB_MAINTAINER@/$maintainer/" "$src/res/package/changelog.in" | cmp - "$work/a/changelog" ||
    fail "the first revision's changelog is not the sources'"
has a "$version-1" "$version"

# A rebuild, in this folder and in another: the same changelog, dated at SOURCE_DATE_EPOCH.
make a 2 1800000000
make b 2 1800000000
cmp "$work/a/changelog" "$work/b/changelog" || fail "the same rebuild made in two folders differs"
has a "$version-2" "$version-1" "$version"
[ "$(dpkg-parsechangelog -l "$work/a/changelog" -S Date)" = "$(at 1800000000)" ] ||
    fail "the rebuild is not dated at SOURCE_DATE_EPOCH: $(dpkg-parsechangelog -l "$work/a/changelog" -S Date)"
# Configured again without SOURCE_DATE_EPOCH, it keeps its date.
make a 2
cmp "$work/a/changelog" "$work/b/changelog" || fail "configured again, the rebuild's changelog changed"

# A later rebuild keeps the earlier one's entry; given the earlier revision again, that is as before.
make a 3 1800086400
has a "$version-3" "$version-2" "$version-1" "$version"
[ "$(dpkg-parsechangelog -l "$work/a/changelog" -S Date)" = "$(at 1800086400)" ] || fail "the later rebuild's date"
sed '1,/^ -- /d' "$work/a/changelog" | tail -n +2 | cmp - "$work/b/changelog" ||
    fail "the later rebuild did not keep the earlier one's entry as it was"
make a 2
cmp "$work/a/changelog" "$work/b/changelog" || fail "the earlier revision given again has another changelog"

# A SOURCE_DATE_EPOCH that is no count of seconds is refused.
! make c 2 yesterday 2>"$work/refused.log" || fail "SOURCE_DATE_EPOCH \"yesterday\" was taken"
grep -q 'SOURCE_DATE_EPOCH "yesterday" is no count of seconds' "$work/refused.log" || fail "no reason given: $(cat "$work/refused.log")"
echo "The changelog is made as it should."
