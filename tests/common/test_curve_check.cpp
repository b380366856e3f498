/*
 * Tests CCurveCheck, which finds the numbered curve files next to a test file and reads each one
 * into a CurveErrorRecord. Each record holds the first and last point index, the time step, the
 * point count and any error text, and SetRecordChannelInfo later compares it with a channel's text
 * values. Most cases go through OneCurve, which writes one t.<ext> beside t.mv5 in a fresh
 * temporary folder and expects exactly one record. Other cases write several files, pipes,
 * dangling links and huge files. They pin down listing order, the exact error texts, and that
 * CheckCurveFiles gives the same records as calling ReadCurveFile on each file in turn.
 */
#include "common/CurveCheck.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <tuple>

namespace test_curve_check {

using testutil::TempDir;
using testutil::WriteFile;

namespace {

// Points as lines ending in CR LF.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    // Each element gets CR LF appended, so an empty list gives an empty string and no line is left
    // unterminated.
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

// Five points one step of 0.001 apart around time zero: the tests read them as Nfp -2, Nlp 2, time
// step 1000 and total 5. The second line uses a tab to show that tabs separate columns too.
const std::string kFiveTimes = Lines({"-0.002 1.5", "-0.001\t2.5", "0.0 3", "0.001 4", "0.002 5"});

// Reads one curve file named t.<ext> in a fresh folder.
struct OneCurve {
    TempDir dir;
    // Declared after dir, so dir is already built when the constructor's initializer calls
    // dir.file; t.mv5 itself is never written, it only names the folder and stem to scan.
    CCurveCheck check;
    std::string path;
    // The curve file is written before CheckCurveFiles runs, and the expectation of exactly one
    // record makes record() meaningful.
    OneCurve(const std::string& text, const std::string& ext = "001") : check(dir.file("t.mv5"))
    {
        path = dir.file("t." + ext);
        WriteFile(path, text);
        EXPECT_EQ(check.CheckCurveFiles(), 1);
    }
    // Uses at(0), so a missing record throws inside the test instead of reading past the vector.
    CurveErrorRecord& record() { return check.GetErrorRecords().at(0); }
};

// Builds the exact message for a line that is no point; mixed adds the "Mess Y and A-Y format; "
// part, which the cases below expect when a line's column count differs from the curve's.
std::string ErrorText(const std::string& path, int point, const std::string& line, bool mixed = false)
{
    return "Curve error in " + path + ", point " + std::to_string(point) + ": " +
           (mixed ? "Mess Y and A-Y format; " : "") + line +
           " is not real number. View curve errors, correct and reload this test";
}

// Leaves element 0 empty so that channel n sits at index n, the layout MergeChannelInfo is given
// below.
CStringArray Channels(std::initializer_list<const char*> values)
{
    CStringArray a;
    a.Add("");
    for (const char* v : values)
        a.Add(v);
    return a;
}

} // namespace

// A fresh record has the shown defaults. Copying does not copy m_strCurveNo as text: it is rebuilt
// from m_nCurveNo as three digits, so 7 gives "007" although the source held "x". The note is
// copied as it stands.
TEST(CurveErrorRecordTest, ResetCopyAndThreeDigitNumber)
{
    CurveErrorRecord r;
    EXPECT_EQ(r.m_strCurveNo, "000");
    EXPECT_EQ(r.m_nCurveNfp, 999999);
    EXPECT_TRUE(r.m_bNfpOk && r.m_bNlpOk && r.m_bDelOk && r.m_bTotalOk);
    for (auto [n, text] : std::vector<std::pair<int, std::string>>{{7, "007"}, {42, "042"}, {123, "123"}}) {
        r.m_nCurveNo = n;
        r.m_strCurveNo = "x";
        r.m_strNote = "note";
        CurveErrorRecord copy(r);
        EXPECT_EQ(copy.m_strCurveNo, text);
        EXPECT_EQ(copy.m_strNote, "note");
    }
    // Self-assignment must leave the record as it was, still holding "x" rather than a rebuilt
    // "123".
    r = r;
    EXPECT_EQ(r.m_strCurveNo, "x");
}

// Of the six files and the folder, only t.001 and t.002 are read. t.abc, t.0, t.-3 and the folder
// sub.003 give no record, and the records come out in ascending curve number.
TEST(CurveCheckTest, FolderListingReadsNumberedFilesOnlyInOrder)
{
    TempDir dir;
    for (const char* name : {"t.mv5", "t.002", "t.abc", "t.0", "t.001", "t.-3"})
        WriteFile(dir.file(name), kFiveTimes);
    std::filesystem::create_directory(dir.file("sub.003"));
    CCurveCheck check(dir.file("t.mv5"));
    ASSERT_EQ(check.CheckCurveFiles(), 2);
    EXPECT_EQ(check.GetErrorRecords()[0].m_nCurveNo, 1);
    EXPECT_EQ(check.GetErrorRecords()[1].m_nCurveNo, 2);
    EXPECT_EQ(check.GetErrorRecords()[1].m_strCurveNo, "002");

    // An empty path, a bare name with no folder and a folder that does not exist each find no
    // curve files.
    EXPECT_EQ(CCurveCheck("").CheckCurveFiles(), 0);
    EXPECT_EQ(CCurveCheck("t.mv5").CheckCurveFiles(), 0);
    EXPECT_EQ(CCurveCheck(dir.file("nothere/t.mv5")).CheckCurveFiles(), 0);
}

TEST(CurveCheckTest, TwoColumnPointsAroundTimeZero)
{
    OneCurve c(kFiveTimes);
    EXPECT_EQ(c.record().m_nCurveNfp, -2);
    EXPECT_EQ(c.record().m_nCurveNlp, 2);
    EXPECT_EQ(c.record().m_nCurveDel, 1000);
    EXPECT_EQ(c.record().m_nCurveTotal, 5);
    EXPECT_EQ(c.record().m_strError, "");
    // GetCheckCount reports the column count of the curves: 2 here, 1 for the one-column file
    // further down.
    EXPECT_EQ(c.check.GetCheckCount(), 2);

    // Blank lines and lines of blanks anywhere change nothing.
    OneCurve blanks("\r\n   \r\n" + Lines({"-0.002 1.5", "", "\t \t", "-0.001 2.5", "0.0 3", "  0.001   4  ", "0.002 5"}) +
                    " \n");
    EXPECT_EQ(blanks.record().m_nCurveNfp, -2);
    EXPECT_EQ(blanks.record().m_nCurveDel, 1000);
    EXPECT_EQ(blanks.record().m_nCurveTotal, 5);
    EXPECT_EQ(blanks.record().m_strError, "");
}

// The quoted line has its run of blanks collapsed to one. Point 6 is the line's position in the
// file, and the bad line is not added to the total.
TEST(CurveCheckTest, InvalidLinesAreQuotedAndNotCounted)
{
    OneCurve abc(kFiveTimes + "abc   0.003\r\n");
    EXPECT_EQ(abc.record().m_nCurveTotal, 5);
    EXPECT_EQ(abc.record().m_strError, ErrorText(abc.path, 6, "abc 0.003"));

    // The one-column line "7" in a two-column curve is reported with the mixed-format text. The
    // time step stays at the sentinel -1000000 because the line right after time zero was not a
    // point, so no step was taken from it.
    OneCurve mixed(Lines({"-0.001 1", "0.0 2", "7", "0.001 3"}));
    EXPECT_EQ(mixed.record().m_nCurveTotal, 3);
    EXPECT_EQ(mixed.record().m_strError, ErrorText(mixed.path, 3, "7", true));
    EXPECT_EQ(mixed.record().m_nCurveDel, -1000000) << "the line after time zero was no point";
}

// Without a time-zero line, Nfp keeps the sentinel -9999999 and the step keeps -1000000, while all
// three points still count.
TEST(CurveCheckTest, TimeZeroAndTimeStepEdges)
{
    OneCurve none(Lines({"0.001 1", "0.002 2", "0.003 3"}));
    EXPECT_EQ(none.record().m_nCurveNfp, -9999999);
    EXPECT_EQ(none.record().m_nCurveDel, -1000000);
    EXPECT_EQ(none.record().m_nCurveTotal, 3);

    // A gap of 0.0000499 gives step 49: the value is scaled by a million and truncated, not
    // rounded up to 50.
    OneCurve truncated(Lines({"0.0 1", "0.0000499 2", "0.0000998 3"}));
    EXPECT_EQ(truncated.record().m_nCurveNfp, 0);
    EXPECT_EQ(truncated.record().m_nCurveDel, 49);

    // A line is judged whole, however long.
    const std::string longTime = "0.0010000000000000000000000000000000000000000000000000000000000000000";
    OneCurve longLine(Lines({"0.0 1", longTime + " 2.000000000000000000000000000000000000000000000000000001"}));
    EXPECT_EQ(longLine.record().m_nCurveTotal, 2);
    EXPECT_EQ(longLine.record().m_nCurveDel, 1000);
    EXPECT_EQ(longLine.record().m_strError, "");
}

// In one column each line is a value, not a time, so Nfp keeps the default 999999 and only the
// count is known.
TEST(CurveCheckTest, OneColumnComparedWithTheTestFile)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i * 0.5) + "\r\n";
    OneCurve c(text);
    EXPECT_EQ(c.record().m_nCurveNfp, 999999);
    EXPECT_EQ(c.record().m_nCurveTotal, 1000);
    EXPECT_EQ(c.check.GetCheckCount(), 1);

    auto& records = c.check.GetErrorRecords();
    // Channel first 0 and last 999 match 1000 points (999 - 0 + 1), so every flag is set and no
    // note is written.
    c.check.SetRecordChannelInfo(0, records, "0", "999", "100");
    EXPECT_TRUE(records[0].m_bNfpOk && records[0].m_bNlpOk && records[0].m_bTotalOk && records[0].m_bDelOk);
    EXPECT_EQ(records[0].m_strNote, "");
    EXPECT_EQ(records[0].m_nCurveNlp, 999);

    // Last 998 describes 999 points against the curve's 1000, which fails the first, last and
    // total checks. The hint quotes NLP 999 and Total - 1 = 999 from the curve. The step check
    // passes because a one-column curve has no step to compare.
    c.check.SetRecordChannelInfo(0, records, "0", "998", "100");
    EXPECT_FALSE(records[0].m_bNfpOk || records[0].m_bNlpOk || records[0].m_bTotalOk);
    EXPECT_TRUE(records[0].m_bDelOk);
    EXPECT_EQ(records[0].m_nTestTotal, 999);
    EXPECT_EQ(records[0].m_strNote, "Hint: NLP = 999 or NLP - NFP = Total Point - 1 = 999 where NLP = 'Last Point' "
                                     "and NFP = 'First Point'");
}

TEST(CurveCheckTest, TwoColumnComparisonAndHints)
{
    std::string text;
    for (int i = -2; i <= 2; ++i)
        text += std::to_string(i * 0.00005) + " 1\n";
    OneCurve c(text);
    auto& records = c.check.GetErrorRecords();
    ASSERT_EQ(records[0].m_nCurveDel, 50);

    // The counts match but channel step 100 differs from 50, so only the step fails and the hint
    // names the curve's value.
    c.check.SetRecordChannelInfo(0, records, "-2", "2", "100");
    EXPECT_TRUE(records[0].m_bNfpOk && records[0].m_bNlpOk && records[0].m_bTotalOk);
    EXPECT_FALSE(records[0].m_bDelOk);
    EXPECT_EQ(records[0].m_strNote, "Hint: replacing 'Time Step' =100 with 50");

    // A wrong count replaces the time-step hint.
    c.check.SetRecordChannelInfo(0, records, "0", "9", "100");
    EXPECT_FALSE(records[0].m_bNfpOk);
    EXPECT_FALSE(records[0].m_bNlpOk);
    EXPECT_FALSE(records[0].m_bTotalOk);
    EXPECT_EQ(records[0].m_strNote, "Hint: NLP = 2 or NLP - NFP = Total Point - 1 = 4 where NLP = 'Last Point' and "
                                     "NFP = 'First Point'");

    c.check.SetRecordChannelInfo(0, records, "-2", "2", "50");
    EXPECT_TRUE(records[0].m_bDelOk && records[0].m_bNfpOk);
    EXPECT_EQ(records[0].m_strNote, "");

    // Numbers at the ends of the int range and a record index outside the vector are harmless.
    c.check.SetRecordChannelInfo(0, records, "-99999999999", "99999999999", "x");
    EXPECT_FALSE(records[0].m_bTotalOk);
    c.check.SetRecordChannelInfo(5, records, "0", "1", "2");
    c.check.CompareRecord(-1, records);
}

// Curves 2, 5 (empty) and 7 are read, and channels 1 to 4 are given. Only channel 2 has a curve
// file, so the index maps it to record 0 and every other channel to -1. Curve 7 gets no channel
// and its test values stay 0.
TEST(CurveCheckTest, MergeMarksChannelsWithoutCurveAndSkipsUnknownCurves)
{
    TempDir dir;
    WriteFile(dir.file("t.002"), kFiveTimes);
    WriteFile(dir.file("t.007"), kFiveTimes);
    WriteFile(dir.file("t.005"), "");
    CCurveCheck check(dir.file("t.mv5"));
    ASSERT_EQ(check.CheckCurveFiles(), 3);
    CStringArray first = Channels({"0", "-2", "0", "0"});
    CStringArray last = Channels({"9", "2", "9", "9"});
    CStringArray step = Channels({"1", "1000", "1", "1"});
    check.MergeChannelInfo(first, last, step);
    EXPECT_TRUE(check.HasChannelInfo());
    EXPECT_EQ(check.GetChannelIndex(), (std::vector<int> {-1, -1, 0, -1, -1}));
    const auto& records = check.GetErrorRecords();
    EXPECT_EQ(records[0].m_nTestNlp, 2);
    EXPECT_TRUE(records[0].m_bNlpOk && records[0].m_bDelOk);
    EXPECT_EQ(records[2].m_nCurveNo, 7);
    EXPECT_EQ(records[2].m_nTestNlp, 0) << "curve 7 has no channel";
    // The column count comes from the non-empty curves; the empty t.005 gives no columns and does
    // not override them.
    EXPECT_EQ(check.GetCheckCount(), 2) << "the empty file does not decide the column count";
}

// Six kinds of bad input, each still yields a record: binary noise fails at point 1, and an empty
// file gives total 0 with no error. A 10 MB line is quoted cut short, below 1200 characters and
// ending in "...". A 10000-column line is quoted from its start. A dangling link and a FIFO both
// keep curve number 0 and "000" and get the bad-file text, without blocking on the pipe.
TEST(CurveCheckTest, BadFilesGiveARecordWithTheirError)
{
    TempDir dir;
    std::string binary;
    for (int i = 0; i < 300000; ++i)
        binary += static_cast<char>((i * 7919u) % 256u);
    WriteFile(dir.file("t.001"), binary);
    WriteFile(dir.file("t.002"), "");
    WriteFile(dir.file("t.003"), "0.0 1\r\n" + std::string(10 * 1024 * 1024, '7') + " x\r\n0.001 2\r\n");
    std::string wide;
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 10000; ++i)
            wide += "1.5 ";
        wide += "\n";
    }
    WriteFile(dir.file("t.004"), wide);
    std::filesystem::create_symlink(dir.file("gone"), dir.file("t.005"));
    ASSERT_EQ(::mkfifo(dir.file("t.006").c_str(), 0600), 0); // would wait for a writer for ever

    CCurveCheck check(dir.file("t.mv5"));
    ASSERT_EQ(check.CheckCurveFiles(), 6);
    const auto& r = check.GetErrorRecords();
    EXPECT_EQ(r[0].m_strError.rfind("Curve error in " + dir.file("t.001") + ", point 1: ", 0), 0u);
    EXPECT_EQ(r[1].m_nCurveTotal, 0);
    EXPECT_EQ(r[1].m_strError, "");
    EXPECT_EQ(r[2].m_nCurveTotal, 2);
    EXPECT_LT(r[2].m_strError.size(), 1200u);
    EXPECT_NE(r[2].m_strError.find("... is not real number"), std::string::npos);
    EXPECT_EQ(r[3].m_nCurveTotal, 0);
    EXPECT_NE(r[3].m_strError.find("point 1: 1.5 1.5"), std::string::npos);
    EXPECT_EQ(r[4].m_nCurveNo, 0);
    EXPECT_EQ(r[4].m_strCurveNo, "000");
    EXPECT_EQ(r[4].m_strError, "Curve data file is bad or not exist");
    EXPECT_EQ(r[5].m_strError, "Curve data file is bad or not exist");
}

// t.001 is over 3 MB. Its lines carry 0 to 31 extra blanks (i & 31), so line ends fall at every
// offset of the pieces it is read in.
TEST(CurveCheckTest, LargeFilesAreReadInPiecesAndHugeOnesRefusedUnread)
{
    TempDir dir;
    // Lines of every length cross the pieces the file is read in; the count and the time step
    // come out as from a small file.
    std::string text;
    int points = 0;
    // points counts the lines written; time i e-6 makes each step 1 and the first point -1000.
    for (int i = -1000; text.size() < 3 * 1024 * 1024; ++i, ++points)
        text += std::to_string(i) + "e-6" + std::string(static_cast<size_t>(i & 31), ' ') + "\t" + std::to_string(i % 97) +
                ".25\r\n";
    // The bad line has three fields, so it is reported as mixed format. The point after it is
    // still counted, giving points + 1 in all, so reading goes on after an error.
    WriteFile(dir.file("t.001"), text + "bad line here\r\n0.5 1\r\n");
    // 100 GB that cost no disk: refused by its size, not read.
    WriteFile(dir.file("t.002"), "0.0 1\r\n");
    // Sparse file: its size passes the limit, so only the size check can keep it from being read.
    std::filesystem::resize_file(dir.file("t.002"), 100ull << 30);

    CCurveCheck check(dir.file("t.mv5"));
    ASSERT_EQ(check.CheckCurveFiles(), 2);
    const auto& r = check.GetErrorRecords();
    EXPECT_EQ(r[0].m_nCurveTotal, points + 1);
    EXPECT_EQ(r[0].m_nCurveNfp, -1000);
    EXPECT_EQ(r[0].m_nCurveDel, 1);
    EXPECT_EQ(r[0].m_strError, ErrorText(dir.file("t.001"), points + 1, "bad line here", true));
    EXPECT_EQ(r[1].m_nCurveTotal, 0);
    EXPECT_EQ(r[1].m_strError, "Curve data file is larger than 2048 MB, not read");
}

// The table fixes the number syntax as the reader applies it. "-." and "5." pass, "1e+" passes but
// "1e5" and "e+1" fail, and "--1", "1-" and "1.2.3" fail. A CR or VT left before the line end is
// quoted, not taken as blank. Three fields or one is a column mismatch.
TEST(CurveCheckTest, UsualLinesAreJudgedByTheFullRules)
{
    // Each line follows two good points, so the column count and the time step are known when it
    // is read; `quoted` is empty for a line that is a point.
    struct Case {
        std::string line;
        std::string quoted;
        bool mixed = false;
    };
    const std::vector<Case> cases {
        {"0.002 3\r\n", ""},
        {"0.002 3\n", ""},
        {" \t0.002\t3 \t\r\n", ""},
        {"0.002 -.\r\n", ""},
        {"0.002 5.\r\n", ""},
        {".5 -.5\r\n", ""},
        {"-e+5 1E-07\r\n", ""},
        {"0.002 -.e+1\r\n", ""},
        {"0.002 1e+\r\n", ""},
        {"0.002 1e5\r\n", "0.002 1e5"},
        {"0.002 e+1\r\n", "0.002 e+1"},
        {"0.002 -\r\n", "0.002 -"},
        {"0.002 .\r\n", "0.002 ."},
        {"0.002 1.2.3\r\n", "0.002 1.2.3"},
        {"0.002 --1\r\n", "0.002 --1"},
        {"0.002 1-\r\n", "0.002 1-"},
        {"0.002 1e+5.0\r\n", "0.002 1e+5.0"},
        {"0.002 3\r\r\n", "0.002 3\r"},
        {"0.002 3\r \n", "0.002 3\r"},
        {"0.002 3\v\r\n", "0.002 3\v"},
        {"0.002 3 4\r\n", "0.002 3 4", true},
        {"0.002\r\n", "0.002", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The case line is point 3; the step 1000 comes from the first two points whatever the
        // case line holds.
        OneCurve curve("0.0 1\r\n0.001 2\r\n" + c.line);
        EXPECT_EQ(curve.record().m_nCurveTotal, c.quoted.empty() ? 3 : 2);
        EXPECT_EQ(curve.record().m_strError, c.quoted.empty() ? "" : ErrorText(curve.path, 3, c.quoted, c.mixed));
        EXPECT_EQ(curve.record().m_nCurveDel, 1000);
    }
}

// Forty files, with kinds picked by the curve number. Numbers divisible by 7 get 60000 points and
// those divisible by 5 are one column. Those divisible by 3 end with an "oops" line and a
// one-column line. 4 is empty, 11 a dangling link, 17 a FIFO and 23 a folder that is left out of
// the curves.
TEST(CurveCheckTest, ManyFilesCheckedTogetherGiveTheFindingsOfOneAfterAnother)
{
    // Files of every kind and size, so that they finish out of order: good ones, a long one, one
    // column, errors, empty, unreadable, a pipe, and a folder that is no curve.
    TempDir dir;
    std::vector<std::string> curves;
    for (int c = 1; c <= 40; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "t.%03d", c);
        const std::string path = dir.file(name);
        std::string text;
        const int points = c % 7 == 0 ? 60000 : 10 + c;
        for (int i = 0; i < points; ++i) {
            if (c % 5 == 0)
                text += std::to_string(i) + "\n";
            else
                text += std::to_string((i - c) * 0.0001) + " " + std::to_string(i * c) + "\r\n";
        }
        if (c % 3 == 0)
            text += "oops " + std::to_string(c) + "\r\n0.5\r\n";
        switch (c) {
        case 4: text.clear(); break;
        case 11: std::filesystem::create_symlink(dir.file("gone"), path); break;
        case 17: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case 23: std::filesystem::create_directory(path); break;
        }
        // Files 11, 17 and 23 are not written: writing would follow the link, block on the FIFO
        // without a reader, or fail on the folder.
        if (c != 11 && c != 17 && c != 23)
            WriteFile(path, text);
        if (c != 23)
            curves.push_back(path);
    }

    // A checker with no test path, fed one file at a time; each ReadCurveFile call appends one
    // record in call order.
    CCurveCheck alone;
    for (const std::string& path : curves)
        alone.ReadCurveFile(path);
    const auto& expected = alone.GetErrorRecords();
    ASSERT_EQ(expected.size(), curves.size());
    EXPECT_EQ(expected[10].m_strError, "Curve data file is bad or not exist");
    // Curve 3 has 10 + 3 good points, so its "oops" line is point 14.
    EXPECT_NE(expected[2].m_strError.find("point " + std::to_string(10 + 3 + 1) + ": oops 3"), std::string::npos);

    // std::tie lets whole records be compared field by field with one tuple comparison.
    auto fields = [](const CurveErrorRecord& r) {
        return std::tie(r.m_nErrorNo, r.m_nCurveNo, r.m_strCurveNo, r.m_nCurveNfp, r.m_nCurveNlp, r.m_nCurveDel,
                        r.m_nCurveTotal, r.m_nTestNfp, r.m_nTestNlp, r.m_nTestDel, r.m_nTestTotal, r.m_bNfpOk,
                        r.m_bNlpOk, r.m_bDelOk, r.m_bTotalOk, r.m_strNote, r.m_strError);
    };
    // Three runs, each from a fresh checker, so findings that landed out of file order in any run
    // would fail the comparison.
    for (int run = 0; run < 3; ++run) {
        CCurveCheck together(dir.file("t.mv5"));
        ASSERT_EQ(together.CheckCurveFiles(), static_cast<int>(curves.size()));
        EXPECT_EQ(together.GetCheckCount(), alone.GetCheckCount());
        const auto& found = together.GetErrorRecords();
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_TRUE(fields(found[i]) == fields(expected[i])) << "curve file " << curves[i];
    }
}

} // namespace test_curve_check
