// The SWG test file (.mv5, and the older .mv4 read) and the report (.mvr).

#include "common/RecordLine.h"
#include "common/SectionReader.h"
#include "common/Sections.h"
#include "common/WholeFile.h"
#include "platform/Messages.h"
#include "swg/SWGData.h"
#include "swg/SWGSections.h"

namespace {

// Reading at the end of the file gives an empty line; false there.
bool ReadLine(CStdioFile& file, CString& line)
{
    if (file.ReadString(line))
        return true;
    // Clearing stops the checks callers make on `line` after a failed read from acting on the
    // previous line's text.
    line.Empty();
    return false;
}

// Reads past comment lines for as long as reads succeed. `more` says whether `line` came from a
// read, and the result says the same of the line left, so at the end of the file it is false with
// `line` empty.
bool SkipComments(CStdioFile& file, CString& line, bool more)
{
    while (more && IsCommentLine(line))
        more = ReadLine(file, line);
    return more;
}

// With version 5, found 3, section TEST and expected 4, the box reads: This MV5 file has 3 |
// characters in the TEST section, should have 4.
void ShowSeparatorError(int version, int found, const char* section, int expected)
{
    CString text;
    text.Format("This MV%d file has %d | characters in the %s section, should have %d.", version, found, section,
                expected);
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

// An empty test is written without any section (the TEST section of an empty test is left out).
const TestKindShape& SwgShape()
{
    // Built on the first call and kept. Both versions list the TEST section before the
    // INSTRUMENTATION section.
    static const TestKindShape shape {
        .kind = "SWG",
        .v5 = KindSectionsOf<CSWGData>({&SwgTestSection(), &SwgCurveSection()}, 5),
        .v4 = KindSectionsOf<CSWGData>({&SwgTestSection(), &SwgCurveSection()}, 4),
        .writesEmptyTest = true,
    };
    return shape;
}

// Initialising this constant makes the registration run during static initialisation; the function
// is handed over, not the shape.
const bool kShapeKnown = RegisterTestKind(SwgShape);

} // namespace

int CSWGData::WriteTestFile(CString path, CFileSet* set)
{
    // The head, the sections in SwgFileSections order and the end marker are written through
    // WriteWholeFile; its success becomes 1 and its failure 0.
    return WriteWholeFile(path, [this](CStdioFile& file) {
        file.WriteString(TestFileHead());
        WriteSections(*this, file, SwgFileSections());
        file.WriteString("----- END -----\n");
    }, set) ? 1 : 0;
}

int CSWGData::WriteReportFile(CString path, CFileSet* set)
{
    return WriteWholeFile(path, [this](CStdioFile& file) {
        file.WriteString(ReportFileHead());
        ReportSections(*this, file, SwgFileSections());
        file.WriteString("----- END -----\n");
    }, set) ? 1 : 0;
}

int CSWGData::ReadTestFileV5(CStdioFile& file) { return ReadFileOfVersion(file, 5); }

int CSWGData::ReadTestFileV4(CStdioFile& file) { return ReadFileOfVersion(file, 4); }

// The TEST section is read before the INSTRUMENTATION section. The result is 1 in every case; a
// refused line is shown in a message box.
int CSWGData::ReadFileOfVersion(CStdioFile& file, int version)
{
    ReadTestSection(file, version);
    ReadInstrumentationSection(file, version);
    return 1;
}

void CSWGData::ReadTestSection(CStdioFile& file, int version)
{
    const Section<CSWGData>& section = SwgTestSection();
    if (!SeekSection(file, SectionMarker(section.name)))
        return;
    CString line;
    SkipComments(file, line, ReadLine(file, line));
    if (line.Find('|') < 0)
        return;
    const int found = CountFields(line);
    // Only the first separator count allowed for this version is accepted.
    const int expected = AllowedSeparators(section, version).front();
    if (found != expected) {
        ShowSeparatorError(version, found, section.name, expected);
        return;
    }
    // The TEST line is stored as record 0; curves take numbers from 1 upward.
    StoreRecordLine(*this, section, line, found, version, 0);
}

void CSWGData::ReadInstrumentationSection(CStdioFile& file, int version)
{
    const Section<CSWGData>& section = SwgCurveSection();
    // Set before seeking, so any return before the end of the section leaves the test with no
    // curves counted.
    m_nCurveCount = 0;
    if (!SeekSection(file, SectionMarker(section.name)))
        return;
    CString line;
    bool more = ReadLine(file, line);
    // An empty line right after the marker means the section has no curves.
    if (line.IsEmpty())
        return;
    more = SkipComments(file, line, more);
    if (line.Find('|') < 0)
        return;
    const int expected = AllowedSeparators(section, version).front();
    // n is the number of the curve line now held. When three curve lines are followed by a marker
    // line, n is 4 there and the count becomes 3.
    for (int n = 1;; ++n) {
        // The end of the file ends the section as a marker line does: the curves read stand.
        if (line.Left(6) == "----- " || (line.IsEmpty() && (!more || OnlyFillerLeft(file)))) {
            m_nCurveCount = n - 1;
            return;
        }
        const int found = CountFields(line);
        if (found != expected) {
            ShowSeparatorError(version, found, section.name, expected);
            return;
        }
        StoreRecordLine(*this, section, line, found, version, n);
        more = SkipComments(file, line, ReadLine(file, line));
    }
}

TestFileResult CSWGData::ReadTest(const CString& path, const filecommit::LoadedSet* load)
{
    return ReadTestOfKind(
        path, 5, SwgShape(), [this](CStdioFile& file) { return ReadTestFileV5(file) != 0; }, CantOpenTold::InBox, load);
}

TestFileResult CSWGData::ReadVersion4(const CString& path, const filecommit::LoadedSet* load)
{
    return ReadTestOfKind(
        path, 4, SwgShape(), [this](CStdioFile& file) { return ReadTestFileV4(file) != 0; }, CantOpenTold::InBox, load);
}

TestFileResult CSWGData::WriteTest(const CString& path, CFileSet* set)
{
    return TestFileResult::Of(WriteTestFile(path, set) != 0);
}

TestFileResult CSWGData::WriteReport(const CString& path, CFileSet* set)
{
    return TestFileResult::Of(WriteReportFile(path, set) != 0);
}
