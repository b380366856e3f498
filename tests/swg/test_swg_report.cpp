/*
 * Checks WriteReport, which writes the labelled report form, one "Label:\tvalue" per line, and
 * leaves the data as it was. Report writes to out.mvr in the scratch folder and returns the bytes,
 * which the tests split into lines.
 */
#include "doubles/MessageRecorder.h"
#include "swg/SWGData.h"

#include "platform/Messages.h"

#include "SWGTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace test_swg_report {

using swgtest::Lines;
using testutil::ReadFile;
using testutil::TempDir;
using V = std::vector<std::string>;

namespace {

std::string Report(CSWGData& data, const TempDir& dir)
{
    const std::string path = dir.file("out.mvr");
    EXPECT_TRUE(data.WriteReport(path.c_str()));
    return ReadFile(path);
}

} // namespace

TEST(SwgReportTest, ValuesAreShownAsHeld)
{
    TempDir dir;
    {
        CSWGData d;
        d.m_strVersion = "";
        // No TEST data and no curve: four lines, as in a bare test file.
        EXPECT_EQ(Lines(Report(d, dir)).size(), 4u);
    }
    CSWGData d;
    d.m_strVersion = "";
    d.m_strTestDate = "12/jan/2010";
    d.m_strTitle = " spaced ";
    // Curve numbers 3 and 7 read from a file: two curves in the lists, Last Curve Number 7.
    d.m_nCurveCount = 2;
    // Curves are written by count: curves 1 and 2, though Last Curve Number is 7.
    d.m_nLastCurveNo = 7;
    for (CSWGData::CurveList list : CSWGData::CurveLists())
        (d.*list).SetAt(2, "v");
    const V lines = Lines(Report(d, dir));
    // Three head lines, 16 for the test section, the instrumentation marker, for each curve its
    // marker and 17 fields (18 lines), and the end marker: 57.
    ASSERT_EQ(lines.size(), 3u + 16 + 1 + 2 * 18 + 1);
    EXPECT_EQ(lines[2], "----- MV5 REPORT FILE -----");
    EXPECT_EQ(lines[4], "Version Number:\t");
    EXPECT_EQ(lines[6], "Test Title:\t spaced ");
    EXPECT_EQ(lines[8], "Test Date:\t12/jan/2010");
    EXPECT_EQ(lines[17], "Total Number of Curves:\t2");
    EXPECT_EQ(lines[19], "----- INSTRUMENTATION -----");
    EXPECT_EQ(lines[20], "----- CURVE NUMBER 1 -----");
    EXPECT_EQ(lines[21], "Signal Source:\t");
    // Curve 1's own level stays; only slot 2 was set.
    EXPECT_EQ(lines[22], "Level:\t5");
    EXPECT_EQ(lines[38], "----- CURVE NUMBER 2 -----");
    EXPECT_EQ(lines[55], "Instrument Comments:\tv");
    EXPECT_EQ(lines[56], "----- END -----");
    // Unlike WriteTest, the report fills no version and leaves the date's case.
    EXPECT_EQ(d.m_strVersion, "");
    EXPECT_EQ(d.m_strTestDate, "12/jan/2010");
}

TEST(SwgReportTest, OpenFailure)
{
    platform::MessageRecorder messages;
    TempDir dir;
    CSWGData d;
    const std::string path = dir.file("missing/out.mvr");
    EXPECT_FALSE(d.WriteReport(path.c_str()));
    ASSERT_EQ(messages.count(), 1);
    // Error 3 for a missing folder; a missing file gives 2 in the readers' tests.
    EXPECT_EQ(messages.last().text, "Can't open file " + path + ", error = 3\n");
    EXPECT_EQ(messages.last().caption, "Error");
}

} // namespace test_swg_report
