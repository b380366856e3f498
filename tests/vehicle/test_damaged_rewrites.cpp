// Damaged files that once saved into files of another shape: each must now save into a file that
// reads back the same.
#include "doubles/MessageRecorder.h"
#include "vehicle/VehData.h"

#include "platform/Messages.h"

#include "TestUtil.h"
#include "VehTestSupport.h"

#include <gtest/gtest.h>

namespace test_damaged_rewrites {

using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
using vehtest::WithoutDate;

namespace {
// Source comment line and MV5 marker with CR LF endings; kTestLine follows it to make the smallest
// file these tests read as version 5.
const std::string kHead = "# Source: hand made\r\n----- MV5 -----\r\n";
// A TEST line holding the 19 | separators a version-5 TEST line is expected to have.
const std::string kTestLine = "----- TEST -----\r\nV5|t|o|01-JAN-2000|p|c|R1|FRT|VTB|CON|DRY|20|DDA|UMB|50|0|0| |0|\r\n";
} // namespace

TEST(DamagedRewriteTest, AStrayCarriageReturnInsideALineIsNotKept)
{
    TempDir dir;
    // Curve 1's comment field is a lone CR (not followed by LF), then the last field.
    WriteFile(dir.file("in.mv5"), kHead + kTestLine + "----- INSTRUMENTATION -----\r\n" +
                                      "1|1|AC|HD|ST|XG|SEC|G|2|3|4|5|6|7|8|9| | \r|x\r\n----- END -----\r\n");
    // Declared before the read so the read's messages go to it; this test does not check them.
    platform::MessageRecorder messages;
    CVehData d;
    ASSERT_TRUE(d.ReadTest(dir.file("in.mv5").c_str()));
    // Every curve comment, slot 0 included, must be free of the lone CR once read.
    for (int f = 0; f < d.m_saInstComments.GetSize(); ++f)
        EXPECT_EQ(d.m_saInstComments.GetAt(f).Find('\r'), -1);
    // Save, read that save, save again: equal texts once the date lines are removed show the first
    // rewrite already reads back to itself.
    ASSERT_TRUE(d.WriteTest(dir.file("a.mv5").c_str()));
    CVehData back;
    ASSERT_TRUE(back.ReadTest(dir.file("a.mv5").c_str()));
    ASSERT_TRUE(back.WriteTest(dir.file("b.mv5").c_str()));
    EXPECT_EQ(WithoutDate(ReadFile(dir.file("a.mv5"))), WithoutDate(ReadFile(dir.file("b.mv5"))));
}

TEST(DamagedRewriteTest, AnOlderFileWithAVersionTheReaderRefusesStillSavesReadably)
{
    TempDir dir;
    // A version-4 TEST line one field short: the version position holds "FRT".
    WriteFile(dir.file("in.mv4"), "# x\r\n----- MV4 -----\r\n----- TEST -----\r\n"
                                  "4|t|o|01-JAN-2000|p|c|FRT|VTB|CON|DRY|20|DDA|UMB|50|0|0| |0|\r\n"
                                  "----- END -----\r\n");
    platform::MessageRecorder messages;
    CVehData d;
    ASSERT_TRUE(d.ReadVersion4(dir.file("in.mv4").c_str()));
    // Copied before saving so the check after the save shows WriteTest leaves the read version
    // text alone.
    const CString version = d.m_strVersion;
    ASSERT_TRUE(d.WriteTest(dir.file("out.mv5").c_str()));
    EXPECT_EQ(d.m_strVersion, version); // the data keep what was read
    CVehData back;
    EXPECT_TRUE(back.ReadTest(dir.file("out.mv5").c_str()));
    // The saved file carries V5 whatever version text the data hold, so a plain version-5 read of
    // it succeeds.
    EXPECT_EQ(back.m_strVersion, "V5");
}

TEST(DamagedRewriteTest, ASecondVehicleIsSavedWhileTheFirstIsEmpty)
{
    TempDir dir;
    CVehData d;
    d.m_strConfiguration = "VTV";
    d.SetVehicleCount();
    ASSERT_EQ(d.m_nVehicleCount, 2);
    // Vehicle slots count from 1, so only the second vehicle gets a make and the first stays
    // blank.
    d.m_saVehMake.SetAt(2, "FORD");
    EXPECT_FALSE(d.IsVehicleEmpty());
    ASSERT_TRUE(d.WriteTest(dir.file("two.mv5").c_str()));
    CVehData back;
    platform::MessageRecorder messages;
    ASSERT_TRUE(back.ReadTest(dir.file("two.mv5").c_str()));
    EXPECT_EQ(back.m_saVehMake.GetAt(2), "FORD");
}

TEST(DamagedRewriteTest, AnOldFileEndsAtItsCtrlZ)
{
    TempDir dir;
    WriteFile(dir.file("old.mv5"), kHead + kTestLine + "----- END -----\r\n\x1a\x1a garbage|after|eof\r\n");
    CStdioFile file;
    // Opened in text mode, where the test expects reading to stop at the first Ctrl-Z byte, so
    // neither it nor the garbage after it comes back as a line.
    ASSERT_TRUE(file.Open(dir.file("old.mv5").c_str(), CFile::modeRead | CFile::typeText));
    CString line, last;
    while (file.ReadString(line))
        last = line;
    // ReadString drops the line ending, hence no CR in the expected text.
    EXPECT_EQ(last, "----- END -----");
}

} // namespace test_damaged_rewrites
