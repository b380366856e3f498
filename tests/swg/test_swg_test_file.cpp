/*
 * Checks WriteTest and the two readers, ReadTest for version 5 and ReadVersion4, on the test file
 * of pipe-separated lines between marker lines. The tests follow where each field lands, what the
 * writer fills in or upper-cases in the data itself, what a failure leaves, and how curves are
 * numbered when read and when written. Written saves to a scratch file and returns its bytes;
 * ReadText writes given bytes to in.mv5 or in.mv4 and calls the reader of that version.
 */
#include "doubles/MessageRecorder.h"
#include "swg/SWGData.h"

#include "platform/Messages.h"

#include "SWGTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace test_swg_test_file {

using swgtest::Curve;
using swgtest::Fixture;
using swgtest::CurveLine;
using swgtest::Lines;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
using V = std::vector<std::string>;

namespace {

std::string Written(CSWGData& data, const TempDir& dir, const std::string& name = "out.mv5")
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(data.WriteTest(path.c_str()));
    return ReadFile(path);
}

bool ReadText(CSWGData& data, const TempDir& dir, const std::string& text, int version = 5)
{
    const std::string path = dir.file(version == 5 ? "in.mv5" : "in.mv4");
    WriteFile(path, text);
    // The readers return a result whose ok tells success.
    return (version == 5 ? data.ReadTest(path.c_str()) : data.ReadVersion4(path.c_str())).ok;
}

} // namespace

TEST(SwgTestFileTest, FieldsLandInTheirMembers)
{
    platform::MessageRecorder messages;
    TempDir dir;
    CSWGData d;
    ASSERT_TRUE(d.ReadTest(Fixture("full.mv5").c_str()));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(d.m_strWaveGenSerialNo, "WG1047");
    EXPECT_EQ(d.m_strCertificationDate, "05-DEC-2009");
    EXPECT_EQ(d.m_strTestReference, "SWG0042");
    EXPECT_EQ(d.m_strDataLinkType, "UMB");
    EXPECT_EQ(d.m_strTestComments, "Wheel mounted on rig 2");
    EXPECT_EQ(d.m_nCurveCount, 3);
    EXPECT_EQ(d.m_nLastCurveNo, 3);
    EXPECT_EQ(Curve(d, 2), (V {"DIG", "450", "AR", "ST", "VS", "ZL", "SEC", "DEG", "500", "720", "360", "0", "1999",
                               "100", "AM", "P", "Wheel angle, 0.5 deg resolution"}));
    // Empty cells read back empty; nothing is filled in for them.
    EXPECT_EQ(Curve(d, 3), (V {"", "5", "AC", "CG", "SE", "YL", "SEC", "MPS", "", "", "", "0", "1999", "500", "NG", "",
                               ""}));
}

TEST(SwgTestFileTest, Version4CurvesGetSecondsAsXUnits)
{
    platform::MessageRecorder messages;
    TempDir dir;
    CSWGData d;
    d.m_saInstXUnits.SetAt(1, "MSEC");
    // A version-4 curve line has a leading "0|" and no X units cell.
    std::string v4Line = "0|" + CurveLine("1", "5");
    v4Line.erase(v4Line.find("SEC|"), 4);
    ASSERT_TRUE(ReadText(d, dir, "----- INSTRUMENTATION -----\r\n" + v4Line, 4));
    EXPECT_EQ(messages.count(), 0);
    // The reader sets X units to "SEC" over the "MSEC" set before, and the other fields are read
    // unpadded.
    EXPECT_EQ(Curve(d, 1), (V {"SWT", "5", "TQ", "SW", "SWH", "ZL", "SEC", "NM", "1000", "100", "500", "-100", "2000",
                               "0.0001", "OK", "PR", "c1"}));
}

TEST(SwgTestFileTest, WriterRules)
{
    TempDir dir;
    {
        // Nothing but the head and the end marker: dates and the version alone are no TEST data.
        CSWGData d;
        // Without TEST data the writer leaves the empty version empty.
        d.m_strTestDate = "12-JAN-2010";
        d.m_strVersion = "";
        const V lines = Lines(Written(d, dir));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "# Source: Morvel for Windows v5");
        // The date line starts "# Date: <"; the rest depends on the day.
        EXPECT_EQ(lines[1].rfind("# Date: <", 0), 0u);
        EXPECT_EQ(lines[2], "----- MV5 -----");
        EXPECT_EQ(lines[3], "----- END -----");
        EXPECT_EQ(d.m_strVersion, "");
    }
    {
        CSWGData d;
        d.m_strVersion = "";
        d.m_strTitle = " spaced ";
        d.m_strTestDate = "12/jan/2010";
        d.m_strCertificationDate = "1-feb-09";
        // A curve count alone makes no TEST line; the title below does.
        d.m_nCurveCount = 1;
        d.m_nLastCurveNo = 1;
        for (CSWGData::CurveList list : CSWGData::CurveLists())
            (d.*list).SetAt(1, "");
        const V lines = Lines(Written(d, dir));
        // Three head lines, the TEST marker and line, the instrumentation marker, one curve line
        // and the end.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[3], "----- TEST -----");
        // Values are written as held, untrimmed; the dates upper-cased in the data too.
        EXPECT_EQ(lines[4], "S5| | spaced | |12/JAN/2010|1-FEB-09| | | | | | | |1|");
        EXPECT_EQ(lines[5], "----- INSTRUMENTATION -----");
        std::string emptyCurve = "1|";
        // Each empty cell but the last is written as one space; an empty last cell stays empty, as
        // the TEST line's last cell shows too.
        for (int i = 0; i < 16; ++i)
            emptyCurve += " |";
        EXPECT_EQ(lines[6], emptyCurve);
        EXPECT_EQ(lines[7], "----- END -----");
        // Writing the TEST line fills the empty version with "S5" in the data.
        EXPECT_EQ(d.m_strVersion, "S5");
        EXPECT_EQ(d.m_strTestDate, "12/JAN/2010");
        EXPECT_EQ(d.m_strCertificationDate, "1-FEB-09");
    }
}

TEST(SwgTestFileTest, OpenFailuresLeaveTheDataAndOldFiles)
{
    platform::MessageRecorder messages;
    TempDir dir;
    CSWGData d;
    d.m_strTitle = "kept";
    const std::string path = dir.file("missing/out.mv5");
    EXPECT_FALSE(d.WriteTest(path.c_str()));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Can't open file " + path + ", error = 3\n");
    EXPECT_EQ(messages.last().caption, "Error");
    // A failed open creates no file.
    EXPECT_FALSE(std::filesystem::exists(path));

    for (int version : {5, 4}) {
        const std::string none = dir.file("none.mv" + std::to_string(version));
        // The readers report a missing file with error 2 and leave the data.
        EXPECT_FALSE(version == 5 ? d.ReadTest(none.c_str()) : d.ReadVersion4(none.c_str()));
        EXPECT_EQ(messages.last().text, "Can't open file " + none + ", error = 2\n");
    }
    EXPECT_EQ(d.m_strTitle, "kept");
}

TEST(SwgTestFileTest, ReadersNeverClearTheData)
{
    platform::MessageRecorder messages;
    TempDir dir;
    for (int version : {5, 4}) {
        CSWGData d;
        d.m_strTitle = "old";
        d.m_nLastCurveNo = 8;
        d.m_saInstComments.SetAt(1, "kept");
        // An empty line ends the section before its curve: nothing is read.
        ASSERT_TRUE(ReadText(d, dir, "----- INSTRUMENTATION -----\r\n\r\n" + CurveLine("1", "5"), version));
        EXPECT_EQ(d.m_strTitle, "old");
        EXPECT_EQ(d.m_nLastCurveNo, 8);
        // Total Number of Curves is set to the 0 curves read, while Last Curve Number keeps 8 and
        // the stored curve keeps its comment.
        EXPECT_EQ(d.m_nCurveCount, 0);
        EXPECT_EQ(d.m_saInstComments.GetAt(1), "kept");
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(SwgTestFileTest, CurvesAreStoredByLineAndNeverWrittenPastTheLists)
{
    platform::MessageRecorder messages;
    TempDir dir;
    CSWGData d;
    ASSERT_TRUE(ReadText(d, dir, "----- INSTRUMENTATION -----\r\n" + CurveLine("3", "7") + CurveLine("7", "450")));
    // Curves numbered 3 and 7 are stored in slots 1 and 2 by line order; Last Curve Number is the
    // last line's 7.
    EXPECT_EQ(d.m_nCurveCount, 2);
    EXPECT_EQ(d.m_nLastCurveNo, 7);
    EXPECT_EQ(d.m_saInstLevel.GetAt(1), "7");
    EXPECT_EQ(d.m_saInstComments.GetAt(2), "c7");
    EXPECT_EQ(d.CurvesInLists(), 2);
    // Only the two curves read are written, numbered from 1.
    const V lines = Lines(Written(d, dir));
    // No TEST line, since counts are no TEST data: three head lines, the marker, two curves and
    // the end make 7.
    ASSERT_EQ(lines.size(), 7u);
    // CurveLine ends in its comment "c" plus the number and "\r\n", four bytes for a one-digit
    // number; the written line is renumbered 1 but keeps the comment "c3" of the line that was
    // read.
    EXPECT_EQ(lines[4], CurveLine("1", "7").substr(0, CurveLine("1", "7").size() - 4) + "c3");
    EXPECT_EQ(lines[5], CurveLine("2", "450").substr(0, CurveLine("2", "450").size() - 4) + "c7");
    EXPECT_EQ(lines[6], "----- END -----");
}

} // namespace test_swg_test_file
