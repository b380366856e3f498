// The vehicle test file, its intrusion file and its GR files in the shared file suite.
#include "common/Sections.h"
#include "vehicle/VehData.h"

#include "FileSuite.h"
#include "VehTestSupport.h"

#include <cctype>

namespace test_veh_file_suite {

using vehtest::AddPoint;
using vehtest::Fixture;
using vehtest::kHead;
using vehtest::kTestLine;
using vehtest::VehicleLine;

namespace {

// Adapts CVehData to the shared FileSuite typed tests: each static member hands the suite
// fixtures, damaged inputs or checks, and Read wraps TestFileKind's so every load ends with the
// vehicle count set.
struct VehicleKind : filetests::TestFileKind<CVehData> {
    static bool Read(Data& d, const std::string& path, int version)
    {
        const bool read = TestFileKind::Read(d, path, version);
        d.SetVehicleCount(); // as the sheet does after a load
        return read;
    }
    static std::string Marker() { return "----- VEHICLE -----"; }

    static std::vector<filetests::RoundTrip> RoundTrips()
    {
        // Each pair is a data fixture and the report expected from it.
        return {{Fixture("vtb_full.mv5"), Fixture("vtb_full.mvr")}, {Fixture("vtv_two.mv5"), Fixture("vtv_two.mvr")}};
    }
    static std::vector<filetests::Twin<Data>> Twins()
    {
        // Version 4 has no curb weight: the member keeps what it held.
        return {{Fixture("vtb_full.mv4"), Fixture("vtb_full.mv5"), [](Data& d) {
                     // Runs on the data read from the version-4 fixture: the curb weight is still
                     // empty there and is set to 1450 before the suite goes on with the twin.
                     EXPECT_EQ(d.m_saVehCurbWeight.GetAt(1), "");
                     d.m_saVehCurbWeight.SetAt(1, "1450");
                 }}};
    }
    static std::vector<filetests::SeparatorCase<Data>> Separators()
    {
        // Each case gives the text, the version to read it as, a flag, the expected messages and a
        // check: a version-5 TEST line with 20 separators leaves the title unset, a version-4 line
        // with 19 still yields configuration VTV, a vehicle line of 18 where 79 or 80 are expected
        // keeps its fields up to the wheelbase WB but no comments, and a restraint line of 3 where
        // 6 are expected is reported.
        return {
            {kHead + "----- TEST -----\r\nV5|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t\r\n", 5, false,
             {"This MV5 file has 20 | characters  of the TEST section, should have 19"},
             [](const Data& d) { EXPECT_EQ(d.m_strTitle, ""); }},
            {"----- TEST -----\r\nx|V5|a|b|c|d|e|f|g|VTV|j|k|l|m|n|o|p|q|0|s\r\n", 4, true,
             {"This MV4 file has 19 | characters  of the TEST section, should have 20"},
             [](const Data& d) { EXPECT_EQ(d.m_strConfiguration, "VTV"); }},
            {kHead + "----- TEST -----\r\n" + kTestLine + "----- VEHICLE -----\r\n" + VehicleLine("1", "FORD") +
                 "2|MAKE|MODEL|1999|K|BT|VIN|ET|ED|TR|TW|WB|a|b|c|d|e|f|g\r\n",
             5, true, {"This MV5 file has 18 | characters in line 2 of the VEHICLE section, should have 79, or 80"},
             [](const Data& d) {
                 EXPECT_EQ(d.m_saVehWheelbase.GetAt(2), "WB");
                 EXPECT_EQ(d.m_saVehComments.GetAt(2), "");
             }},
            {kHead + "----- TEST -----\r\n" + kTestLine + "----- RESTRAINT -----\r\n1|01|1|AB|SW|DE|x\r\n2|01|2|AB\r\n", 5,
             true, {"This MV5 file has 3 | characters in line 2 of the RESTRAINT section, should have 6"}, {}},
        };
    }
    static std::vector<filetests::Limit<Data>> Limits()
    {
        // Fifty vehicle lines against a limit of 2, and 1001 occupant lines of 43 separators each
        // against 999; each case checks the count read and the message naming its limit.
        std::string vehicles;
        std::string occupants;
        for (int i = 1; i <= 1001; ++i) {
            if (i <= 50)
                vehicles += VehicleLine(std::to_string(i), 'M' + std::to_string(i));
            occupants += std::to_string(i) + std::string(43, '|') + "\r\n";
        }
        const std::string head = kHead + "----- TEST -----\r\n" + kTestLine;
        return {
            {head + "----- VEHICLE -----\r\n" + vehicles, 5, [](const Data& d) { return d.m_nVehiclesRead; }, 2,
             "This MV5 file's VEHICLE section holds more than 2 records; only the first 2 are read."},
            {head + "----- OCCUPANT -----\r\n" + occupants, 5, [](const Data& d) { return d.m_nOccupantCount; }, 999,
             "This MV5 file's OCCUPANT section holds more than 999 records; only the first 999 are read."},
        };
    }
    static std::vector<filetests::Hostile<Data>> Hostiles()
    {
        // Values holding separators and line breaks; the written TEST line, index 4 of the file,
        // shows each | turned into / and CR LF dropped, and reading back gives the same repaired
        // title, curve count and maker.
        return {{[](Data& d) {
                     d.m_strTitle = "crash|test";
                     d.m_strTestComments = "first line\r\nsecond line";
                     d.m_nCurveCount = 1;
                     d.m_saInstMaker.SetAt(1, "EN|DE\nVCO");
                 },
                 {{4, "V5|crash/test| | | | | | |VTB| | | |DDA|UMB| | | | |1|first linesecond line"}},
                 [](const Data& d) {
                     EXPECT_EQ(d.m_strTitle, "crash/test");
                     EXPECT_EQ(d.m_nCurveCount, 1);
                     EXPECT_EQ(d.m_saInstMaker.GetAt(1), "EN/DEVCO");
                 }, {}}};
    }
    // The fixtures damaged at random: each reader keeps to its lists.
    static std::vector<filetests::Damaged<Data>> Damaged()
    {
        // The comma operator throws away Read's result, so for both text versions a damaged file
        // counts as handled whether it loads or not.
        return {
            {"mv5", false, [](Data& d, const std::string& p, int) { return Read(d, p, 5), true; }},
            {"mv4", false, [](Data& d, const std::string& p, int) { return Read(d, p, 4), true; }},
            {"gr", true,
             [](Data& d, const std::string& p, int pick) {
                 const auto& gr = GrFiles();
                 // pick % 5 chooses one of the five GR importers; the vehicle count is then set as
                 // after any other load.
                 gr[static_cast<size_t>(pick % 5)].import(d, p);
                 d.SetVehicleCount();
                 return true;
             }},
        };
    }
    static void ExpectBounded(const Data& d)
    {
        // Slot 0 plus two vehicles gives 3 makes; the counts stay within the limits, and each
        // comment array holds at least one entry per record plus slot 0.
        EXPECT_EQ(d.m_saVehMake.GetSize(), 3);
        EXPECT_GE(d.m_nVehiclesRead, 1);
        EXPECT_LE(d.m_nVehiclesRead, 2);
        EXPECT_GE(d.m_nCurveCount, 0);
        EXPECT_LE(d.m_nCurveCount, 999);
        EXPECT_GE(d.m_saInstComments.GetSize(), d.m_nCurveCount + 1);
        EXPECT_GE(d.m_saOccComments.GetSize(), d.m_nOccupantCount + 1);
        EXPECT_GE(d.m_saRestComments.GetSize(), d.m_nRestraintCount + 1);
    }
    static void ExpectSameRecords(const Data& d, const Data& back)
    {
        // Only the three record counts must survive the rewrite.
        EXPECT_EQ(back.m_nOccupantCount, d.m_nOccupantCount);
        EXPECT_EQ(back.m_nRestraintCount, d.m_nRestraintCount);
        EXPECT_EQ(back.m_nCurveCount, d.m_nCurveCount);
    }
    // Only a version text that a version-4 file let through can make a written file unreadable.
    static bool Unreadable(const Data& d) { return std::toupper(static_cast<unsigned char>(d.m_strVersion.GetAt(0))) != 'V'; }
    static std::vector<filetests::GrFile<Data>> GrFiles()
    {
        // One importer per GR fixture, GR1 to GR5; Damaged indexes this list by pick % 5, so it
        // must keep five entries.
        return {
            filetests::ImportedGr<Data>(Fixture("test.gr1"), "GR1"),
            filetests::ImportedGr<Data>(Fixture("test.gr2"), "GR2"),
            filetests::ImportedGr<Data>(Fixture("test.gr3"), "GR3"),
            filetests::ImportedGr<Data>(Fixture("test.gr4"), "GR4"),
            filetests::ImportedGr<Data>(Fixture("test.gr5"), "GR5"),
        };
    }
};

// The same hooks written out in full for CIntrusionData: no twin files and no GR imports, and Read
// always asks for messages.
struct IntrusionKind {
    using Data = CIntrusionData;
    static bool Read(Data& d, const std::string& path, int) { return d.LoadIntrusionFile(path.c_str(), true); }
    static bool Write(Data& d, const std::string& path) { return d.SaveIntrusionData(path.c_str()); }
    static bool WriteReport(Data& d, const std::string& path) { return d.SaveIntrusionReport(path.c_str()); }
    static std::string Marker() { return "----- INTRUSION -----"; }
    static std::vector<filetests::RoundTrip> RoundTrips() { return {{Fixture("points.ip5"), Fixture("points.ipr")}}; }
    static std::vector<filetests::Twin<Data>> Twins() { return {}; }
    static std::vector<filetests::SeparatorCase<Data>> Separators()
    {
        // The second point line is short: 5 separators where 9 are expected.
        return {{"----- INTRUSION -----\r\n1|1|a|1|2|3|4|5|6|R\r\n1|1|a|1|2|3\r\n----- END -----\r\n", 5, true,
                 {"This MV5 file has 5 | characters in line 2 of the INTRUSION section, should have 9"}, {}}};
    }
    static std::vector<filetests::Limit<Data>> Limits()
    {
        std::string many = "----- INTRUSION -----\n";
        // 1005 points against the 999 limit; this message names the section only, not an MV5 file.
        for (int i = 0; i < 1005; ++i)
            many += "1|" + std::to_string(i) + "|a|1|2|3|4|5|6|R\n";
        return {{many, 5, [](const Data& d) { return d.PointCount(); }, 999,
                 "This INTRUSION section holds more than 999 records; only the first 999 are read."}};
    }
    static std::vector<filetests::GrFile<Data>> GrFiles() { return {}; }
    static std::vector<filetests::Hostile<Data>> Hostiles()
    {
        // A test reference and a location holding | and line breaks; the written point line, index
        // 3 after the source, date and marker lines, shows / in their place and the breaks
        // dropped.
        return {{[](Data& d) {
                     d.SetSecondText("T|1\r\n");
                     AddPoint(d, "1", "1", "left\nfoot|well", {"1", "2", "3", "4", "5", "6"});
                 },
                 {{3, "1|1|leftfoot/well|1|2|3|4|5|6|T/1"}},
                 {}, {}}};
    }
    static std::vector<filetests::Damaged<Data>> Damaged()
    {
        // Every damaged file must load; the case then reports whether any point survived.
        return {{"ip5", false, [](Data& d, const std::string& p, int) {
                     EXPECT_TRUE(Read(d, p, 5));
                     return d.HasIntrusion();
                 }}};
    }
    // The first and last of the parallel arrays must stay the same length.
    static void ExpectBounded(const Data& d) { EXPECT_EQ(d.m_arrAfterZ.GetSize(), d.m_arrPointNumber.GetSize()); }
    // Its values are kept untrimmed, so a lone CR a file holds inside a line stays in one; the
    // writer drops line breaks from every value, and the rewrite reads back without it.
    static std::vector<std::string> AsWritten(const CStringArray& values)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < values.GetSize(); ++i)
            texts.push_back(WithoutLineBreaks(values[i]).str());
        return texts;
    }
    static void ExpectSameRecords(const Data& d, const Data& back)
    {
        // Location, after-z and test reference are compared as the writer puts them, with line
        // breaks removed from the held values.
        EXPECT_EQ(AsWritten(back.m_arrPointLocation), AsWritten(d.m_arrPointLocation));
        EXPECT_EQ(AsWritten(back.m_arrAfterZ), AsWritten(d.m_arrAfterZ));
        EXPECT_EQ(back.m_strTestReference, WithoutLineBreaks(d.m_strTestReference));
    }
};

} // namespace

// Runs the whole FileSuite once for each kind, under the prefixes Vehicle and Intrusion.
INSTANTIATE_TYPED_TEST_SUITE_P(Vehicle, FileSuite, VehicleKind);
INSTANTIATE_TYPED_TEST_SUITE_P(Intrusion, FileSuite, IntrusionKind);

} // namespace test_veh_file_suite
