#!/usr/bin/env bash
# How the package's changelog is made (cmake/MorvelChangelog.cmake), as configuring a build folder
# makes it: the sources' revision, which is taken where none is given, has their entries as they
# are, with no date of the build; a rebuild's entry is dated at SOURCE_DATE_EPOCH, the same in any
# folder, and keeps its date when made again without it; a later rebuild keeps the entries of the
# earlier ones. A lower revision, and a date not after the entry under it, are refused.
#   check_changelog.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
maintainer="Someone <someone@example.org>"
# The newest entry of the sources: the version and the revision a package of them carries.
read -r version top < <(sed -n '1s/^morvel (\([^)]*\)-\([0-9]*\)).*/\1 \2/p' "$src/res/package/changelog.in")
[ -n "$top" ] || fail "the sources' changelog begins with no revision: $(head -1 "$src/res/package/changelog.in")"
next=$((top + 1)) later=$((top + 2))
# The README installs the package these sources make, and a rebuild the next revision.
named=$(grep -o 'morvel_[0-9.]*-[0-9]*_' "$src/README.md" | sort -uV | tr '\n' ' ')
if [ "$named" != "morvel_$version-${top}_ morvel_$version-${next}_ " ] ||
    ! grep -qF -- "-DMORVEL_DEB_REVISION=$next" "$src/README.md"; then
    fail "the README names the packages $named, not $version-$top and the rebuild $version-$next"
fi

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

# The sources' revision, given or not: their entries, whenever made.
for given in "$top" ""; do
    make "a$given" "$given" 1800000000
    sed "s/@MORVEL_DEB_MAINTAINER@/$maintainer/" "$src/res/package/changelog.in" | cmp - "$work/a$given/changelog" ||
        fail "the sources' revision${given:+ given} has not the sources' changelog"
done
mapfile -t earlier < <(seq -f "$version-%g" $((top - 1)) -1 1)
has a "$version-$top" "${earlier[@]}" "$version"
rm -r "$work/a$top"

# A rebuild, in this folder and in another: the same changelog, dated at SOURCE_DATE_EPOCH.
make a $next 1800000000
make b $next 1800000000
cmp "$work/a/changelog" "$work/b/changelog" || fail "the same rebuild made in two folders differs"
has a "$version-$next" "$version-$top" "${earlier[@]}" "$version"
[ "$(dpkg-parsechangelog -l "$work/a/changelog" -S Date)" = "$(at 1800000000)" ] ||
    fail "the rebuild is not dated at SOURCE_DATE_EPOCH: $(dpkg-parsechangelog -l "$work/a/changelog" -S Date)"
# Configured again without SOURCE_DATE_EPOCH, it keeps its date.
make a $next
cmp "$work/a/changelog" "$work/b/changelog" || fail "configured again, the rebuild's changelog changed"

# A later rebuild keeps the earlier one's entry; given the earlier revision again, that is as before.
make a $later 1800086400
has a "$version-$later" "$version-$next" "$version-$top" "${earlier[@]}" "$version"
[ "$(dpkg-parsechangelog -l "$work/a/changelog" -S Date)" = "$(at 1800086400)" ] || fail "the later rebuild's date"
sed '1,/^ -- /d' "$work/a/changelog" | tail -n +2 | cmp - "$work/b/changelog" ||
    fail "the later rebuild did not keep the earlier one's entry as it was"
make a $next
cmp "$work/a/changelog" "$work/b/changelog" || fail "the earlier revision given again has another changelog"

# Refused, the record as it was: a SOURCE_DATE_EPOCH that is no count of seconds; a revision below
# the sources', whose package differs; a date not after the entry under it, the sources' newest
# (1765100000 is a year before it; its own date is no later) or an earlier rebuild's.
#   FOLDER|REVISION|SOURCE_DATE_EPOCH|REASON
sources_date=$(dpkg-parsechangelog -l "$work/a/changelog" -o 1 -c 1 -S Date)
sources_epoch=$(date -u -d "$sources_date" +%s)
while IFS='|' read -r folder revision epoch reason; do
    before=$(cat "$work/$folder/record" 2>/dev/null || echo none)
    ! make "$folder" "$revision" "$epoch" 2>"$work/refused.log" ||
        fail "revision $revision at SOURCE_DATE_EPOCH \"$epoch\" was taken"
    tr -s ' \n' ' ' <"$work/refused.log" | grep -qF "$reason" ||
        fail "revision $revision at SOURCE_DATE_EPOCH \"$epoch\": no \"$reason\" in: $(cat "$work/refused.log")"
    [ "$(cat "$work/$folder/record" 2>/dev/null || echo none)" = "$before" ] ||
        fail "the refused revision $revision at SOURCE_DATE_EPOCH \"$epoch\" changed the record"
done <<EOF
c|$next|yesterday|SOURCE_DATE_EPOCH "yesterday" is no count of seconds
c|$((top - 1))|1800000000|MORVEL_DEB_REVISION $((top - 1)) is below $top, the revision of these sources
c|$next|1765100000|The changelog entry of $version-$next would be dated $(at 1765100000), not after the entry under it, of $version-$top, dated $sources_date
c|$next|$sources_epoch|The changelog entry of $version-$next would be dated $sources_date, not after the entry under it, of $version-$top, dated $sources_date
a|$((top + 3))|1800000000|The changelog entry of $version-$((top + 3)) would be dated $(at 1800000000), not after the entry under it, of $version-$later, dated $(at 1800086400)
EOF
echo "The changelog is made as it should."
