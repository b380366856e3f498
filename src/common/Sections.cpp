/*
 * The rules of the '|'-separated files that hold for every data class: how a value is made
 * file-safe and formatted as a field, how a section is found by its marker or its alternate and
 * its record lines handed over, and the head lines of test and report files. The section templates
 * call these for each kind.
 */
#include "common/SectionReader.h"
#include "common/Sections.h"
#include "common/WholeFile.h"

CString WithoutLineBreaks(CString value)
{
    value.Remove('\n');
    value.Remove('\r');
    return value;
}

CString FileSafeText(CString value)
{
    value = WithoutLineBreaks(value);
    value.Replace('|', '/');
    std::string out;
    out.reserve(value.GetLength());
    // The test looks at what is already written, so a blank after five dashes is dropped: "A-----
    // B" gives "A-----B".
    for (char c : value.str()) {
        if (c == ' ' && out.size() >= 5 && out.compare(out.size() - 5, 5, "-----") == 0)
            continue;
        out += c;
    }
    return CString(std::move(out));
}

CString RecordLineText(const CString& line) { return line.GetAt(0) == '#' ? " " + line : line; }

bool IsBlankText(const CString& value)
{
    CString copy = value;
    return copy.Trim().IsEmpty();
}

bool IsEmptyAsWritten(const CString& value, unsigned flags)
{
    CString text = FileSafeText(value);
    // An untrimmed field trims blanks only, so a value of a single tab is not empty and is written
    // as a tab and "|".
    return (flags & Untrimmed) ? text.Trim(' ').IsEmpty() : text.Trim().IsEmpty();
}

CString FormatFieldText(const CString& value, unsigned flags, bool last)
{
    // What reads back empty is written empty: once as " |", it reads back empty and is written the
    // same way again. A field written as held keeps any other white space, which its reader keeps.
    if (IsEmptyAsWritten(value, flags))
        return last ? CString() : CString(" |");
    CString text = value;
    if (!(flags & Untrimmed))
        text.Trim();
    text = FileSafeText(text);
    return last ? text : text + "|";
}

CString FormatNumberText(const CString& number, bool last) { return last ? number : number + " |"; }

bool LocateSection(CStdioFile& file, const char* name, const char* readMarker, const char* altMarker,
                   const char* altName, FoundSection& found)
{
    const CString marker = readMarker ? CString(readMarker) : SectionMarker(name);
    // The section's own marker is looked for first. The alternate is tried only where it is
    // absent, and the messages then use altName where one is given.
    if (SeekSection(file, marker)) {
        found = {marker, name};
        return true;
    }
    if (altMarker && SeekSection(file, altMarker)) {
        found = {altMarker, altName ? altName : name};
        return true;
    }
    return false;
}

int ReadSectionRecords(CStdioFile& file, const FoundSection& found, const char* endMarker, bool endsAtGap,
                       const std::function<bool(const SectionRecord&)>& onRecord)
{
    // A section that ends at a gap is read contiguously, and `endMarker` plays no part then.
    if (endsAtGap)
        return ReadContiguousSection(file, found.marker, onRecord);
    return ReadSection(file, found.marker, onRecord, endMarker);
}

CString RecordLimitWhere(const char* where, int version, const char* name)
{
    if (where)
        return where;
    CString text;
    // With version 4 and name "TEST" this gives "MV4 file's TEST section".
    text.Format("MV%d file's %s section", version, name);
    return text;
}

namespace {

CString FileHead(const CString& sourceMore, const char* marker)
{
    return "# Source: Morvel for Windows v5" + sourceMore + "\n" + DateCommentLine() + SectionMarker(marker) + "\n";
}

} // namespace

CString TestFileHead(const char* kindName, bool curvesChecked)
{
    // The kind and the curve-check note extend the source line, and the date and "MV5" marker
    // lines follow it.
    return FileHead(CString(" in ") + kindName + " Test " +
                        (curvesChecked ? "- Curve error checking completed" : "- No curve error checking"),
                    "MV5");
}

CString TestFileHead() { return FileHead(CString(), "MV5"); }

CString ReportFileHead() { return FileHead(CString(), "MV5 REPORT FILE"); }
