// The component test report (.mvr): every field on a labelled line under its section marker.

#include "common/SectionReader.h"
#include "common/WholeFile.h"
#include "component/CompData.h"
#include "component/CompSections.h"
#include "platform/StdioFile.h"

#include <algorithm>

namespace {

using D = CCompData;

// Formatted with the 1-based record number into the heading line that precedes a record when a
// section reports more than one.
constexpr const char* kRecordHeading = "Record %d:";

bool IsRollover(const D& d) { return IsRolloverType(d.m_strTestType); }

// The sections reported before the vehicles, in this order. A section is skipped when its written
// predicate is false, and its record loop runs over HeldRecords, the count clamped to what the
// arrays hold.
const FileSection<D> kHeadReport[] = {
    {.section = &CompTestSection(), .written = [](D& d) { return d.HasTestData(); }},
    {.section = &CompComponentSection(),
     .written = [](D& d) { return d.HasComponents(); },
     .records = [](const D& d) { return HeldRecords(d, CompComponentSection(), d.m_nComponentCount); },
     .heading = kRecordHeading,
     .headingWhenSeveral = true},
    {.section = &CompConfigurationSection(),
     .written = [](D& d) { return d.HasConfigurations(); },
     .records = [](const D& d) { return HeldRecords(d, CompConfigurationSection(), d.m_nConfigurationCount); },
     .heading = kRecordHeading,
     .headingWhenSeveral = true},
};

// Reported after the vehicles and the rollover block, so the report runs TEST, COMPONENT,
// CONFIGURATION, VEHICLE, ROLLOVER, INSTRUMENTATION.
const FileSection<D> kTailReport[] = {
    {.section = &CompInstrumentationSection(),
     .written = [](D& d) { return d.HasCurves(); },
     .records = [](const D& d) { return HeldRecords(d, CompInstrumentationSection(), d.m_nInstRecordCount); },
     .heading = kRecordHeading,
     .headingWhenSeveral = true},
};

} // namespace

int CCompData::WriteReportFile(const CString& path, CFileSet* set)
{
    const bool written = WriteWholeFile(path, [this](CStdioFile& file) {
        file.WriteString(ReportFileHead());
        // Changes the member itself, not a copy, so the test date stays upper case after a report
        // is written.
        m_strTestDate.MakeUpper();
        ReportSections<D>(*this, file, kHeadReport);
        ReportVehicles(file);
        // Only a test type of ROV, surrounding spaces trimmed, adds the ROLLOVER block.
        if (IsRollover(*this)) {
            file.WriteString(SectionMarker("ROLLOVER") + "\n");
            ReportRecord(m_RolloverVehicleData, RolloverSectionTable(), 0, file);
        }
        ReportSections<D>(*this, file, kTailReport);
        file.WriteString("----- END -----\n");
    }, set);
    return written ? 1 : 0;
}

// Vehicle records with every field empty are left out, heading and all; a rollover test adds the
// rollover vehicle's own fields to each.
void CCompData::ReportVehicles(CStdioFile& file)
{
    if (!HasVehicleData())
        return;
    file.WriteString(SectionMarker("VEHICLE") + "\n");
    const CompSection& section = CompVehicleSection();
    const int vehicles = HeldVehicles();
    for (int i = 1; i <= vehicles; ++i) {
        if (!VehicleRecordHoldsData(i))
            continue;
        // vehicles counts every held record, skipped empty ones included. With two held records
        // and record 1 empty, record 2 still gets its Record 2: heading.
        if (vehicles > 1) {
            CString heading;
            heading.Format(kRecordHeading, i);
            file.WriteString(heading + "\n");
        }
        ReportRecord(*this, section, i, file);
        // Each vehicle record written is followed by the rollover vehicle's own fields, the same
        // values repeated for every record.
        if (IsRollover(*this))
            ReportRecord(m_RolloverVehicleData, RolloverVehicleLineSection(), 0, file);
    }
}
