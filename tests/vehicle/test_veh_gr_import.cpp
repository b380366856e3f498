/*
 * Checks CVehData::ImportGR, which reads the fixed-width GR record files, chosen by the type digit
 * '1' to '5', into the object's fields, and checks the column layouts m_GR1 to m_GR5 it cuts them
 * by. Each import test catches shown messages with a MessageRecorder and reads either a fixture or
 * a scratch file written into a TempDir. The tests pin down several rules. Imported values keep
 * their padding blanks. Vehicle and curve records land in the element their number names. A bad
 * number or an empty line stops the import with one message, while earlier records stay stored.
 * Missing or arbitrary files return false.
 */
#include "doubles/MessageRecorder.h"
#include "vehicle/VehData.h"

#include "platform/Messages.h"

#include "TestUtil.h"
#include "VehTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_veh_gr_import {

using testutil::TempDir;
using filetests::Padded;
using vehtest::Fixture;

TEST(VehGrLayoutTest, ColumnsStandWhereTheOldFilesHaveThem)
{
    CVehData d;
    // Each entry gives a layout, its pair count, its line length and some of its pairs as field
    // index and start column; the line lengths are the ones the tests below cut from fixtures,
    // such as 549 for a GR2 record and 505 for a GR4 record before its CR LF.
    filetests::ExpectLayouts({
        {d.m_GR1, 22, 299, {{0, 0}, {2, 3}, {7, 172}, {15, 203}, {21, 229}}},
        {d.m_GR2, 79, 549, {{0, 1}, {17, 81}, {18, 151}, {38, 271}, {39, 277}, {45, 294}, {50, 319}, {51, 324},
                            {55, 347}, {75, 467}, {76, 473}, {78, 479}}},
        {d.m_GR3, 5, 83, {{0, 1}, {4, 13}}},
        {d.m_GR4, 46, 505, {{12, 229}, {24, 289}, {25, 294}, {28, 370}, {36, 386}, {45, 435}}},
        {d.m_GR5, 18, 203, {{1, 2}, {8, 23}, {9, 93}, {15, 125}, {17, 133}}},
    });
    // Every layout is contiguous up to its line length.
    for (const GrLayout* layout : std::initializer_list<const GrLayout*> {&d.m_GR1, &d.m_GR2, &d.m_GR3, &d.m_GR4, &d.m_GR5})
        EXPECT_EQ(layout->Start(layout->PairCount() - 1) + layout->Width(layout->PairCount() - 1), layout->LineLength());
    // Cut returns the field of the given index clipped at the line's end: field 2 of GR1 starts at
    // column 3, so of "abcd" only "d" is left, and an index past the 22 pairs gives an empty
    // string.
    EXPECT_EQ(d.m_GR1.Cut("abc", 99), "");
    EXPECT_EQ(d.m_GR1.Cut("abcd", 2), "d");
}

TEST(VehGrImportTest, TestDataKeepsItsPaddingBlanks)
{
    // Messages the import shows are caught by this recorder and counted below.
    platform::MessageRecorder messages;
    CVehData d;
    // A GR1 import leaves the curve count alone: the preset 4 is still there afterwards.
    d.m_nCurveCount = 4;
    ASSERT_TRUE(d.ImportGR('1', Fixture("test.gr1").c_str()));
    EXPECT_EQ(messages.count(), 0);
    // Values are stored with the blanks of their fixed-width columns: the 70-column title keeps
    // its trailing blanks and the ambient temperature its leading one.
    EXPECT_EQ(d.m_strTitle, Padded("Frontal test", 70));
    EXPECT_EQ(d.m_strTestDate, "12-MAR-98");
    EXPECT_EQ(d.m_strContractNo, "DTNH22-95-C-01000");
    EXPECT_EQ(d.m_strTestReference, "T4321     ");
    EXPECT_EQ(d.m_strConfiguration, "VTV");
    EXPECT_EQ(d.m_strAmbientTemp, " 21");
    EXPECT_EQ(d.m_strClosingSpeed, "56.30");
    EXPECT_EQ(d.m_strSideImpactPoint, "  1500");
    EXPECT_EQ(d.m_strTestComments, Padded("Lighting poor", 70));
    EXPECT_EQ(d.m_strVersion, "V5");
    EXPECT_EQ(d.m_nCurveCount, 4);
}

TEST(VehGrImportTest, VehiclesGoToTheElementTheirNumberNames)
{
    platform::MessageRecorder messages;
    CVehData d;
    // Fields the GR2 import does not fill keep what was set before it, as the last two checks
    // show.
    d.m_saVehKavroNo.SetAt(1, "K1");
    d.m_saVehCurbWeight.SetAt(2, "1750");
    ASSERT_TRUE(d.ImportGR('2', Fixture("test.gr2").c_str()));
    EXPECT_EQ(messages.count(), 0);
    // The fixture's first record is vehicle 2, and it lands in element 2, not in the first free
    // one.
    EXPECT_EQ(d.m_saVehMake.GetAt(2), "FO");
    EXPECT_EQ(d.m_saVehMake.GetAt(1), "HO");
    EXPECT_EQ(d.m_saVehEngineType.GetAt(1), "6V  ");
    EXPECT_EQ(d.m_saVehEngineDisplacement.GetAt(1), Padded("3.0", 12));
    EXPECT_EQ(d.m_saVehModIndicator.GetAt(1), "N");
    EXPECT_EQ(d.m_saVehBX1.GetAt(1), "   101");
    EXPECT_EQ(d.m_saVehBX2.GetAt(1), "   102");
    EXPECT_EQ(d.m_saVehBX21.GetAt(1), "   121");
    EXPECT_EQ(d.m_saVehSpeed.GetAt(1), " 56.3");
    EXPECT_EQ(d.m_saVehAPillarEngagement.GetAt(1), "NO");
    EXPECT_EQ(d.m_saVehDamageProfile1.GetAt(1), "  301");
    EXPECT_EQ(d.m_saVehDamageProfile6.GetAt(1), "  306");
    EXPECT_EQ(d.m_saVehDamageIndex.GetAt(1), "12FDEW3");
    EXPECT_EQ(d.m_saVehMaxCrush.GetAt(1), "  540");
    EXPECT_EQ(d.m_saVehAX1.GetAt(1), "   201");
    EXPECT_EQ(d.m_saVehAX21.GetAt(1), "   221");
    EXPECT_EQ(d.m_saVehCartOrientation.GetAt(1), "  F");
    EXPECT_EQ(d.m_saVehComments.GetAt(1), Padded("Struck vehicle", 70));
    // A '|' that comes in from an old file is kept out of the test file.
    EXPECT_EQ(d.m_saVehComments.GetAt(2), Padded("Bullet/cart", 70));
    EXPECT_EQ(d.m_saVehKavroNo.GetAt(1), "K1");
    EXPECT_EQ(d.m_saVehCurbWeight.GetAt(2), "1750");
    // Vehicle 2 came first: the report still lists both.
    EXPECT_EQ(d.m_nVehiclesRead, 2);
    // Element 0 is unused, so two vehicles still fit in the 3 elements the object is built with.
    EXPECT_EQ(d.m_saVehMake.GetSize(), 3);
}

TEST(VehGrImportTest, InvalidVehicleNumberStopsTheImport)
{
    TempDir dir;
    const std::string good = testutil::ReadFile(Fixture("test.gr2"));
    // first skips the fixture's first line and its line end; the record cut after it is 549 bytes,
    // the GR2 line length, without its CR LF.
    const auto first = good.find('\n') + 1;
    std::string vehicle2 = good.substr(first, 549);
    // Each case puts '3', a blank or '0' into column 1, where field 0, the vehicle number, starts,
    // and wraps the bad record between two good copies.
    for (char number : {'3', ' ', '0'}) {
        // A recorder per case, so the count of 1 below counts only this case's message.
        platform::MessageRecorder messages;
        std::string wrong = vehicle2;
        wrong[1] = number;
        CVehData d;
        const std::string path = filetests::Scratch(dir, "bad.gr2", vehicle2 + "\r\n" + wrong + "\r\n" + vehicle2 + "\r\n");
        EXPECT_FALSE(d.ImportGR('2', path.c_str()));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "Invalid Vehicle Number");
        EXPECT_EQ(messages.last().caption, "ERROR");
        // The record read before the bad one stays stored and counted; the caption here is
        // "ERROR", not the "Error" of an open failure.
        EXPECT_EQ(d.m_saVehMake.GetAt(2), "FO");
        EXPECT_EQ(d.m_nVehiclesRead, 2);
        EXPECT_EQ(d.m_saVehMake.GetSize(), 3);
    }
    platform::MessageRecorder messages;
    CVehData d;
    // An empty file is not an error: it returns true and leaves m_nVehiclesRead at its
    // construction value 1.
    EXPECT_TRUE(d.ImportGR('2', filetests::Scratch(dir, "empty.gr2", "").c_str()));
    EXPECT_EQ(d.m_nVehiclesRead, 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST(VehGrImportTest, BarrierAndOccupants)
{
    TempDir dir;
    platform::MessageRecorder messages;
    CVehData d;
    ASSERT_TRUE(d.ImportGR('3', Fixture("test.gr3").c_str()));
    EXPECT_EQ(d.m_strBarRigidity, "R");
    EXPECT_EQ(d.m_strBarShape, "FLB");
    EXPECT_EQ(d.m_strBarPoleDiameter, "  250");
    EXPECT_EQ(d.m_strBarComments, Padded("Rigid wall", 70));

    // The preset occupant value does not survive a GR4 import, unlike the vehicle fields a GR2
    // import leaves alone.
    d.m_saOccTti.SetAt(1, "old");
    EXPECT_TRUE(d.ImportGR('4', Fixture("test.gr4").c_str()));
    EXPECT_EQ(d.m_saOccVehicleNo.GetAt(3), "2");
    EXPECT_EQ(d.m_saOccLocation.GetAt(2), "03");
    EXPECT_EQ(d.m_saOccDummyModification.GetAt(1), Padded("NONE", 70));
    EXPECT_EQ(d.m_saOccHeadToWindshieldHeader.GetAt(1), "  410");
    EXPECT_EQ(d.m_saOccKneeToSeatback.GetAt(1), "  640");
    EXPECT_EQ(d.m_saOccSeatPosition.GetAt(1), "MI");
    EXPECT_EQ(d.m_saOccHeadContact1.GetAt(1), "WS");
    EXPECT_EQ(d.m_saOccLegsContact2.GetAt(1), "NA");
    EXPECT_EQ(d.m_saOccHicUpper.GetAt(1), "   48.5");
    EXPECT_EQ(d.m_saOccShoulderBeltLoad.GetAt(1), "  9.1");
    EXPECT_EQ(d.m_saOccTti.GetAt(1), "");
    // Four elements: the three imported occupants plus element 0.
    EXPECT_EQ(d.m_saOccPelvicG.GetSize(), 4);
    EXPECT_EQ(d.m_saOccComments.GetAt(3), Padded("Bullet driver", 70));
    EXPECT_EQ(d.m_nOccupantCount, 3); // the lines imported
    EXPECT_EQ(messages.count(), 0);

    // An empty line inside the file stops the import with the format message; the lines before
    // it stay.
    const std::string good = testutil::ReadFile(Fixture("test.gr4"));
    // One 505-byte occupant record with its CR LF, 507 bytes.
    const std::string line = good.substr(0, 507);
    CVehData stopped;
    // The third copy follows an empty line, so two records are read before the import stops.
    const std::string gap = filetests::Scratch(dir, "gap.gr4", line + line + "\r\n" + line);
    EXPECT_FALSE(stopped.ImportGR('4', gap.c_str()));
    // On that failure the count is not updated, though the records before the gap are in the
    // arrays.
    EXPECT_EQ(stopped.m_nOccupantCount, 0);
    EXPECT_EQ(stopped.m_saOccComments.GetAt(2), Padded("Driver", 70));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, gap + " is not in proper GR4 format.");
    // Cleared so that the next two imports must add no message.
    messages.clear();
    // Comment and empty lines at the end close the file as its end does.
    CVehData trailing;
    EXPECT_TRUE(trailing.ImportGR('4', filetests::Scratch(dir, "end.gr4", line + line + "# last\r\n\r\n").c_str()));
    EXPECT_EQ(trailing.m_nOccupantCount, 2);
    // A file without occupant lines imports none and leaves the count as it was.
    EXPECT_FALSE(trailing.ImportGR('4', filetests::Scratch(dir, "empty.gr4", "").c_str()));
    EXPECT_EQ(trailing.m_nOccupantCount, 2);
    EXPECT_EQ(messages.count(), 0);
}

// A lone CR in a GR file of CR LF line ends, in its first line or inside a record, ends no line:
// the records import whole, the CR dropped from its field as every line break of an imported value.
TEST(VehGrImportTest, ALoneCrInAFileOfCrLfLinesEndsNoLine)
{
    TempDir dir;
    const struct {
        char n;
        std::vector<size_t> crAt; // bytes of the fixture made a CR
        std::function<CString(const CVehData&)> field;
        std::string value;
    } rows[] = {
        {'4', {438}, [](const CVehData& d) { return d.m_saOccComments.GetAt(1); }, Padded("Drier", 69)},
        {'2', {5, 516}, [](const CVehData& d) { return d.m_saVehComments.GetAt(2); }, Padded("Bulet/cart", 69)},
    };
    // For GR4, byte 438 is the fourth column of the comment field that starts at 435, so the 'v'
    // of "Driver" becomes a CR that the import drops, leaving "Drier" in a field one column
    // shorter, 69.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("GR") + row.n);
        std::string text = testutil::ReadFile(Fixture(std::string("test.gr") + row.n));
        for (size_t at : row.crAt)
            text[at] = '\r';
        platform::MessageRecorder messages;
        CVehData fromFixture, withCr;
        // The unmodified fixture gives the counts to compare with; a CR that ended a line would
        // change them.
        ASSERT_TRUE(fromFixture.ImportGR(row.n, Fixture(std::string("test.gr") + row.n).c_str()));
        ASSERT_TRUE(withCr.ImportGR(row.n, filetests::Scratch(dir, "cr.gr", text).c_str()));
        EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
        EXPECT_EQ(row.field(withCr), row.value);
        EXPECT_EQ(withCr.m_nOccupantCount, fromFixture.m_nOccupantCount);
        EXPECT_EQ(withCr.m_nVehiclesRead, fromFixture.m_nVehiclesRead);
    }
}

TEST(VehGrImportTest, CurvesGoToTheElementTheirNumberNames)
{
    TempDir dir;
    platform::MessageRecorder messages;
    CVehData d;
    ASSERT_TRUE(d.ImportGR('5', Fixture("test.gr5").c_str()));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(d.m_saInstSensorType.GetAt(4), "AC");
    EXPECT_EQ(d.m_saInstSensorType.GetAt(7), "LC");
    EXPECT_EQ(d.m_saInstSensorType.GetAt(5), "AC");
    EXPECT_EQ(d.m_saInstComments.GetAt(7), Padded("Left femur", 70));
    EXPECT_EQ(d.m_saInstCalibrationDate.GetAt(4), "01-JAN-98");
    EXPECT_EQ(d.m_saInstYUnits.GetAt(4), "G'S");
    EXPECT_EQ(d.m_saInstTimeIncrement.GetAt(4), "0.0001");
    EXPECT_EQ(d.m_saInstXUnits.GetAt(7), "SEC");
    EXPECT_EQ(d.m_saInstChannelStatus.GetAt(7), "");
    EXPECT_EQ(d.m_saInstVehicleNo.GetAt(5), "1");
    EXPECT_EQ(d.m_nLastCurveNo, 5);
    // The highest curve, not the last line's: curve 7 stays in the test.
    EXPECT_EQ(d.m_nCurveCount, 7);
    // The arrays grow to hold element 7, the highest curve number.
    EXPECT_GE(d.m_saInstAttachment.GetSize(), 8);

    const std::string good = testutil::ReadFile(Fixture("test.gr5"));
    // The first curve record without its line end, with the three columns from column 2 set to a
    // number 0.
    std::string zero = good.substr(0, 203);
    zero.replace(2, 3, "  0");
    CVehData bad;
    // The file holds that first record with its CR LF, 205 bytes, followed by the zero-numbered
    // copy.
    const std::string path = filetests::Scratch(dir, "zero.gr5", good.substr(0, 205) + zero + "\r\n");
    EXPECT_FALSE(bad.ImportGR('5', path.c_str()));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, path + " is not in proper GR5 format.");
    // The first record, curve 4, is stored before the bad one stops the import; element 0 is not
    // written and the curve count stays at 0.
    EXPECT_EQ(bad.m_saInstSensorType.GetAt(4), "AC");
    EXPECT_EQ(bad.m_saInstSensorType.GetAt(0), "");
    EXPECT_EQ(bad.m_nCurveCount, 0);

    CVehData empty;
    empty.m_nLastCurveNo = 2;
    // With no records the import succeeds, and the curve count comes out as the preset
    // m_nLastCurveNo, 2.
    EXPECT_TRUE(empty.ImportGR('5', filetests::Scratch(dir, "empty.gr5", "").c_str()));
    EXPECT_EQ(empty.m_nCurveCount, 2);
}

TEST(VehGrImportTest, OpenFailureAndAnyBytes)
{
    TempDir dir;
    platform::MessageRecorder messages;
    CVehData d;
    // A missing file fails with an open message that names the path and has the caption "Error".
    EXPECT_FALSE(d.ImportGR('3', dir.file("none.gr3").c_str()));
    EXPECT_EQ(messages.last().text, "Can't open file " + dir.file("none.gr3") + ", error = 2\n");
    EXPECT_EQ(messages.last().caption, "Error");
    EXPECT_FALSE(d.ImportGR('4', dir.file("none.gr4").c_str()));

    std::string binary;
    // Twenty thousand computed bytes, which every GR type must reject.
    for (int i = 0; i < 20000; ++i)
        binary += static_cast<char>((i * 53 + 3) % 256);
    const std::string path = filetests::Scratch(dir, "bin.gr", binary);
    for (char n : {'1', '2', '3', '4', '5'})
        EXPECT_FALSE(d.ImportGR(n, path.c_str())) << "GR" << n;
}

} // namespace test_veh_gr_import
