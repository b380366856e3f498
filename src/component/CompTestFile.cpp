// The component test file: the .mv5 writer and the version-5 and version-4 readers.

#include "common/RecordLine.h"
#include "common/SectionReader.h"
#include "common/WholeFile.h"
#include "component/CompData.h"
#include "component/CompSections.h"

#include <algorithm>

namespace {

using D = CCompData;

// The VEHICLE section's only line when the test holds no vehicle data; WriteVehicleSection writes
// it in place of every vehicle record.
constexpr const char* kNonVehicleLine = "0||||||||A NON-VEHICLE COMPONENT, No Vehicle information Available";

// Writer and readers decide the rollover layout by the test type alone, through the shared rule in
// CompSections.
bool IsRollover(const D& d) { return IsRolloverType(d.m_strTestType); }

// Each count goes through HeldRecords, so a count larger than the arrays hold never makes the
// writer reach past the stored records.
int Components(const D& d) { return HeldRecords(d, CompComponentSection(), d.m_nComponentCount); }
int Configurations(const D& d) { return HeldRecords(d, CompConfigurationSection(), d.m_nConfigurationCount); }
int Curves(const D& d) { return HeldRecords(d, CompInstrumentationSection(), d.m_nInstRecordCount); }

// The TEST section is written whatever the test holds: a file without it could not be read back.
const FileSection<D> kTestFile[] = {{.section = &CompTestSection()}};
// A rollover test writes its components with their fixed texts.
const FileSection<D> kRecordFile[] = {
    {.section = &CompComponentSection(),
     .written = [](D& d) { return d.HasComponents() && !IsRollover(d); },
     .records = Components},
    {.section = &CompComponentRovSection(),
     .written = [](D& d) { return d.HasComponents() && IsRollover(d); },
     .records = Components},
    {.section = &CompConfigurationSection(),
     .written = [](D& d) { return d.HasComponents() && d.HasConfigurations(); },
     .records = Configurations},
    {.section = &CompInstrumentationSection(), .written = [](D& d) { return d.HasCurves(); }, .records = Curves},
};

// Hands a record's pipe count to CheckPipeCount together with the counts the section table allows
// for that version.
template <class Data>
void CheckSeparators(const Section<Data>& section, int version, const SectionRecord& record, const char* name,
                     int lineNo)
{
    CheckPipeCount(version, record.separators, lineNo, name, AllowedSeparators(section, version));
}

// Version 4 has no ROLLOVER section; its TEST line comes in two lengths.
const TestKindShape& ComponentShape()
{
    // Built once, on the first call, so the section accessors run then and not during
    // namespace-scope initialisation.
    static const TestKindShape shape = [] {
        TestKindShape s {
            .kind = "Component",
            .v5 = KindSectionsOf<CCompData>({&CompTestSection(), &CompVehicleSection(), &CompComponentSection(),
                                             &CompConfigurationSection(), &CompInstrumentationSection()},
                                            5),
            .v4 = KindSectionsOf<CCompData>({&CompTestSection(), &CompTestV4LongSection(), &CompVehicleSection(),
                                             &CompComponentSection(), &CompConfigurationSection(),
                                             &CompInstrumentationSection()},
                                            4),
            .letter = 'C',
        };
        // The rollover rows come from a table over CRolloverVehicleData, so they are converted
        // separately and appended to the version-5 list only.
        for (KindSection& rollover : KindSectionsOf<CRolloverVehicleData>({&RolloverSectionTable()}, 5))
            s.v5.push_back(std::move(rollover));
        return s;
    }();
    return shape;
}

// ComponentShape itself is handed over rather than a built shape, so building the shape waits for
// its own first call.
const bool kShapeKnown = RegisterTestKind(ComponentShape);

} // namespace

// The sections go out in the file's fixed order inside WriteWholeFile, and the END marker closes
// them. The result is 1 when WriteWholeFile reports success and 0 otherwise.
int CCompData::WriteMV5File(CString path, CFileSet* set)
{
    const bool written = WriteWholeFile(path, [this](CStdioFile& file) {
        // The head's second argument tells whether any curve errors are recorded.
        file.WriteString(TestFileHead("Component", !m_vCurveErrors.empty()));
        WriteTestSection(file);
        WriteVehicleSection(file);
        // Writes nothing for a non-rollover test, so both kinds share one order apart from this
        // section.
        WriteRolloverSection(file);
        WriteComponentSection(file);
        WriteConfigurationSection(file);
        WriteInstrumentationSection(file);
        file.WriteString("----- END -----\n");
    }, set);
    return written ? 1 : 0;
}

void CCompData::WriteTestSection(CStdioFile& file) { WriteSections<D>(*this, file, kTestFile); }

// Only vehicle records that hold data are written. For a rollover test each line is the vehicle
// fields followed directly by the rollover vehicle's fields. The reader recognises that longer
// line by its v5LongerCount separators.
void CCompData::WriteVehicleSection(CStdioFile& file)
{
    file.WriteString(SectionMarker("VEHICLE") + "\n");
    if (!HasVehicleData()) {
        file.WriteString(CString(kNonVehicleLine) + "\n");
        return;
    }
    const bool rollover = IsRollover(*this);
    for (int i = 1; i <= HeldVehicles(); ++i) {
        if (!VehicleRecordHoldsData(i))
            continue;
        if (rollover)
            file.WriteString(FormatRecordLine(*this, CompVehicleRovSection(), i) +
                             FormatRecordLine(m_RolloverVehicleData, RolloverVehicleLineSection(), 0) + "\n");
        else
            file.WriteString(FormatRecordLine(*this, CompVehicleSection(), i) + "\n");
    }
}

void CCompData::WriteRolloverSection(CStdioFile& file)
{
    if (!IsRollover(*this))
        return;
    // The ROLLOVER section is a single line from the rollover vehicle data, record 0.
    file.WriteString(SectionMarker("ROLLOVER") + "\n");
    file.WriteString(FormatRecordLine(m_RolloverVehicleData, RolloverSectionTable(), 0) + "\n");
}

void CCompData::WriteComponentSection(CStdioFile& file)
{
    // Rows 0 and 1 are the plain and the rollover component tables. Their written tests differ
    // only in IsRollover, so at most one of them writes.
    WriteSections<D>(*this, file, std::span(kRecordFile).subspan(0, 2));
}

void CCompData::WriteConfigurationSection(CStdioFile& file)
{
    // Row 2: configurations are written only when the test also has components.
    WriteSections<D>(*this, file, std::span(kRecordFile).subspan(2, 1));
}

void CCompData::WriteInstrumentationSection(CStdioFile& file)
{
    // Row 3: instrumentation records are written only when the test has curves.
    WriteSections<D>(*this, file, std::span(kRecordFile).subspan(3, 1));
}

int CCompData::ReadMV5File(CStdioFile& file) { return ReadV5Sections(file); }

// Returns 1 whatever the sections yield; the sections are read in the file's order.
int CCompData::ReadMV4File(CStdioFile& file)
{
    // Version 4 carries no rollover vehicle: the previous test's must not stay with this one.
    m_RolloverVehicleData = CRolloverVehicleData();
    ReadTestSection(file, 4);
    ReadVehicleSection(file, 4);
    ReadComponentSection(file, 4);
    ReadConfigurationSection(file, 4);
    ReadInstrumentationSection(file, 4);
    return 1;
}

int CCompData::ReadV5Sections(CStdioFile& file)
{
    // A missing TEST section returns 0 before the rollover data is reset, leaving everything else
    // as it was.
    if (!ReadTestSection(file, 5))
        return 0;
    // The rollover vehicle is the file's: a file without its fields leaves none of the previous
    // test's measurements and rating behind.
    m_RolloverVehicleData = CRolloverVehicleData();
    ReadVehicleSection(file, 5);
    ReadComponentSection(file, 5);
    ReadRolloverSection(file, 5);
    ReadConfigurationSection(file, 5);
    ReadInstrumentationSection(file, 5);
    return 1;
}

bool CCompData::ReadTestSection(CStdioFile& file, int version)
{
    // Version 5 goes through the shared TEST-line reader, which expects the letter 'C' and stores
    // the version into m_strVersion.
    if (version != 4)
        return ReadTestLine(*this, file, CompTestSection(), 5, 'C', &D::m_strVersion);
    // Version 4 lines come in two lengths; what either holds is taken, whatever its count.
    FoundSection found;
    if (!LocateSection(file, CompTestSection(), found))
        return false;
    bool taken = false;
    ReadSectionRecords(file, found, "----- ", false, [&](const SectionRecord& record) {
        // A line with 11 separators is the short form. Any other count is stored through the long
        // table, which skips the extra field; for example, 12 separators take the long table.
        CheckPipeCount(4, record.separators, 0, found.name, {11, 12});
        if (record.separators == 11)
            StoreRecordLine(*this, CompTestSection(), record.line, record.separators, 4, 0);
        else
            StoreRecordLine(*this, CompTestV4LongSection(), record.line, record.separators, 4, 0);
        taken = true;
        return false;
    });
    return taken;
}

// The one vehicle line goes to vehicle record 1, whatever number it carries.
void CCompData::ReadVehicleSection(CStdioFile& file, int version)
{
    // Any version other than 4 is read with the version-5 rules.
    version = version == 4 ? 4 : 5;
    const CompSection& section = CompVehicleSection();
    FoundSection found;
    if (!LocateSection(file, section, found))
        return;
    bool taken = false;
    ReadSectionRecords(file, found, "----- ", false, [&](const SectionRecord& record) {
        CheckSeparators(section, version, record, found.name, 0);
        StoreRecordLine(*this, section, record.line, record.separators, version, 1);
        // A version-5 line with the longer separator count is a rollover test's VEHICLE line. Its
        // tail also fills the rollover vehicle from the same line.
        if (version == 5 && record.separators == section.v5LongerCount)
            StoreRecordLine(m_RolloverVehicleData, RolloverVehicleLineSection(), record.line, record.separators, 5, 0);
        taken = true;
        return false;
    });
    if (!taken)
        return;
    // A test has at most the one vehicle: the count is whether there is one.
    m_nVehicleCount = std::clamp(m_nVehicleCount, 0, 1);
    CString& year = m_saVehYear.ElementAt(1);
    // Two-digit years are widened by comparing them with "70": "69" becomes "2069" and "70"
    // becomes "1970".
    if (year.GetLength() == 2)
        year = (year < CString("70") ? "20" : "19") + year;
}

void CCompData::ReadComponentSection(CStdioFile& file, int version)
{
    // A negative result from ReadRecords leaves the count at zero.
    m_nComponentCount = std::max(ReadRecords(*this, file, CompComponentSection(), version == 4 ? 4 : 5), 0);
}

void CCompData::ReadRolloverSection(CStdioFile& file, int version)
{
    // Version 4 has no ROLLOVER section, so its rollover vehicle stays as ReadMV4File reset it.
    if (version == 5)
        ReadRecords(m_RolloverVehicleData, file, RolloverSectionTable(), 5);
}

void CCompData::ReadConfigurationSection(CStdioFile& file, int version)
{
    m_nConfigurationCount = std::max(ReadRecords(*this, file, CompConfigurationSection(), version == 4 ? 4 : 5), 0);
}

// The records read are the curves: the numbers the lines carry do not count them, so a count
// never names records that were not stored.
void CCompData::ReadInstrumentationSection(CStdioFile& file, int version)
{
    const int stored = ReadRecords(*this, file, CompInstrumentationSection(), version == 4 ? 4 : 5);
    // On a negative result only the curve count is cleared; m_nInstRecordCount keeps its previous
    // value.
    if (stored < 0) {
        m_nCurveCount = 0;
        return;
    }
    m_nCurveCount = stored;
    m_nInstRecordCount = stored;
}

TestFileResult CCompData::ReadTest(const CString& path, const filecommit::LoadedSet* load)
{
    // ReadTestOfKind receives the component shape and this kind's version-5 reader, with the
    // reader's 1 or 0 turned into a bool.
    return ReadTestOfKind(
        path, 5, ComponentShape(), [this](CStdioFile& file) { return ReadMV5File(file) != 0; },
        CantOpenTold::InBox, load);
}

TestFileResult CCompData::ReadVersion4(const CString& path, const filecommit::LoadedSet* load)
{
    // Same as ReadTest, but with the version-4 reader and rules.
    return ReadTestOfKind(
        path, 4, ComponentShape(), [this](CStdioFile& file) { return ReadMV4File(file) != 0; },
        CantOpenTold::InBox, load);
}

TestFileResult CCompData::WriteTest(const CString& path, CFileSet* set)
{
    // Wraps the 1 or 0 from WriteMV5File as a result.
    return TestFileResult::Of(WriteMV5File(path, set) != 0);
}

TestFileResult CCompData::WriteReport(const CString& path, CFileSet* set)
{
    return TestFileResult::Of(WriteReportFile(path, set) != 0);
}
