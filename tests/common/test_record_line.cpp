/*
 * Checks the record-line helpers: counting and slicing '|'-separated fields, the box
 * CheckPipeCount shows for a wrong separator count, how ValidateDateText normalises or rejects a
 * date, and how ReadSection walks one marked section of a file. Each message case gets its own
 * MessageRecorder, so the recorded boxes belong to that one call. A last test feeds seeded random
 * lines to the field and date helpers.
 */
#include "common/DateCheck.h"
#include "common/RecordLine.h"
#include "common/SectionReader.h"
#include "doubles/MessageRecorder.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_record_line {

TEST(RecordLineTest, CountsSeparatorsAndTakesFields)
{
    // CountFields counts '|' characters, so the trailing separator of a|b| makes 2.
    EXPECT_EQ(CountFields("a|b|"), 2);
    EXPECT_EQ(CountFields("no separators"), 0);

    struct Case {
        const char* line;
        int from, to;
        const char* expected;
    };
    // GetFields(line, from, to) takes the text after separator number from (field 0 starts the
    // line) up to separator number to or the line's end, trimming blanks only. A span keeps its
    // inner separators. A missing opening separator, a to not above from, or a negative from all
    // give an empty text.
    const Case cases[] = {
        {"a|b|", 2, 3, ""},          // empty last field
        {"a|b|", 1, 2, "b"},
        {"|x|y", 0, 1, ""},          // field 0 of a line beginning with '|'
        {"  whole line  ", 0, 1, "whole line"},
        {" a |b", 0, 1, "a"},
        {"a|b|c", 0, 2, "a|b"},      // a span keeps its inner separators
        {"a| b |c", 1, 2, "b"},
        {"a|b|  last  ", 2, 3, "last"},
        {"a|b", 5, 6, ""},           // opening separator missing
        {"a|b|c", 2, 2, ""},         // to <= from
        {"a|b|c", -1, 1, ""},
        {"a|\tb\t|c", 1, 2, "\tb\t"}, // only blanks are trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFields(c.line, c.from, c.to), c.expected) << c.line << " " << c.from << "-" << c.to;
}

TEST(RecordLineTest, SeparatorCountMessages)
{
    struct Case {
        int version, found, lineNo;
        const char* section;
        std::vector<int> allowed;
        const char* text; // nullptr: no message
    };
    // The text names the version as MVn and drops 'in line N' when lineNo is 0, which leaves two
    // blanks. It lists the allowed counts with ', or' before the last one, so {5, 6, 7} reads '5,
    // 6, or 7'. An empty list gives its own text, and a count that is in the list gives no box and
    // a false return.
    const Case cases[] = {
        {5, 18, 3, "VEHICLE", {79, 80}, "This MV5 file has 18 | characters in line 3 of the VEHICLE section, should have 79, or 80"},
        {5, 81, 1, "VEHICLE", {79, 80}, "This MV5 file has 81 | characters in line 1 of the VEHICLE section, should have 79, or 80"},
        {5, 12, 0, "VEHICLE", {19}, "This MV5 file has 12 | characters  of the VEHICLE section, should have 19"},
        {4, 2, 0, "TEST", {19}, "This MV4 file has 2 | characters  of the TEST section, should have 19"},
        {5, 4, 2, "VEHICLE", {5, 6, 7}, "This MV5 file has 4 | characters in line 2 of the VEHICLE section, should have 5, 6, or 7"},
        {5, 1, 1, "VEHICLE", {}, "No reference pipe number!"},
        {5, 80, 3, "VEHICLE", {79, 80}, nullptr},
        {5, 80, 1, "VEHICLE", {79, 80}, nullptr},
        {5, 7, 1, "VEHICLE", {5, 6, 7}, nullptr},
    };
    for (const Case& c : cases) {
        platform::MessageRecorder rec;
        const bool reported = CheckPipeCount(c.version, c.found, c.lineNo, c.section, c.allowed);
        EXPECT_EQ(reported, c.text != nullptr) << c.found;
        if (!c.text) {
            EXPECT_EQ(rec.count(), 0);
            continue;
        }
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().text, c.text);
        // Every box here is an ownerless MB_OK box captioned Error.
        EXPECT_EQ(rec.last().caption, "Error");
        EXPECT_EQ(rec.last().type, MB_OK);
        EXPECT_EQ(rec.last().owner, nullptr);
    }
}

namespace {
// Builds the full text shown for a rejected date, where part names the failed check, such as day
// range or separator.
std::string DateMessage(const std::string& date, const std::string& section, const std::string& part)
{
    return "Date " + date + " in section " + section + " is incorrect in " + part + ".\n" +
           "Please use drop-down calendar to enter a date, or \n" +
           "use format 'DD-MMM-YYYY' or 'DD/MMM/YYYY', and check your mv5 file.";
}
} // namespace

TEST(RecordLineTest, DatesAreNormalisedOrReported)
{
    struct Case {
        const char* in;
        const char* out;  // text afterwards
        const char* part; // nullptr: accepted
        int y, m, d;
    };
    // Accepted dates come back trimmed as DD-MMM-YYYY with an upper-case month, even when typed
    // with slashes. Two-digit years from 70 up become 19xx and lower ones 20xx, so 69 gives 2069
    // and 70 gives 1970. Rejected texts stay unchanged. 29 February fails in 2001, 2100 and 2900
    // but passes in 2000 and 2004. Characters trailing the year count as a year range fault.
    const Case cases[] = {
        {" 1-jan-05 ", "01-JAN-2005", nullptr, 2005, 1, 1},
        {"7/Jul/1999", "07-JUL-1999", nullptr, 1999, 7, 7},
        {"29-FEB-2004", "29-FEB-2004", nullptr, 2004, 2, 29},
        {"29-FEB-2000", "29-FEB-2000", nullptr, 2000, 2, 29},
        {"29-feb-00", "29-FEB-2000", nullptr, 2000, 2, 29},
        {"15-JAN-69", "15-JAN-2069", nullptr, 2069, 1, 15},
        {"31-dec-70", "31-DEC-1970", nullptr, 1970, 12, 31},
        {"1-Jan-3000", "01-JAN-3000", nullptr, 3000, 1, 1},
        {"29-FEB-2001", "29-FEB-2001", "day range", 0, 0, 0},
        {"29-FEB-2100", "29-FEB-2100", "day range", 0, 0, 0},
        {"29-FEB-2900", "29-FEB-2900", "day range", 0, 0, 0},
        {"31-APR-2001", "31-APR-2001", "day range", 0, 0, 0},
        {"0-JAN-2001", "0-JAN-2001", "day range", 0, 0, 0},
        {"15-JAN-1969", "15-JAN-1969", "year range (1970 - 3000)", 0, 0, 0},
        {"15-JAN-3001", "15-JAN-3001", "year range (1970 - 3000)", 0, 0, 0},
        {"15-JAN-2001xyz", "15-JAN-2001xyz", "year range (1970 - 3000)", 0, 0, 0},
        {"15-JANUARY-2001", "15-JANUARY-2001", "month range", 0, 0, 0},
        {"15.JAN.2001", "15.JAN.2001", "separator", 0, 0, 0},
        {"15-JAN/2001", "15-JAN/2001", "separator", 0, 0, 0},
    };
    for (const Case& c : cases) {
        platform::MessageRecorder rec;
        CString text = c.in;
        const CTime t = ValidateDateText(text, "TEST");
        EXPECT_EQ(text, c.out) << c.in;
        if (c.part) {
            // A rejected date gives a zero CTime and exactly one box.
            EXPECT_TRUE(t.IsZero()) << c.in;
            ASSERT_EQ(rec.count(), 1) << c.in;
            EXPECT_EQ(rec.last().text, DateMessage(c.out, "TEST", c.part));
            EXPECT_EQ(rec.last().caption, "Error");
        } else {
            EXPECT_EQ(rec.count(), 0) << c.in;
            EXPECT_EQ(t.GetYear(), c.y);
            EXPECT_EQ(t.GetMonth(), c.m);
            EXPECT_EQ(t.GetDay(), c.d);
            EXPECT_EQ(t.GetHour(), 0);
        }
    }

    platform::MessageRecorder rec;
    // An all-blank text is trimmed to empty, gives a zero time and shows no box.
    CString blank = "   ";
    EXPECT_TRUE(ValidateDateText(blank, "TEST").IsZero());
    EXPECT_EQ(blank, "");
    EXPECT_EQ(rec.count(), 0);
}

TEST(RecordLineTest, ReadSectionSkipsCommentsAndStopsAtNextMarker)
{
    testutil::TempDir dir;
    const std::string path = dir.file("t.mv5");
    // The file mixes CRLF with one bare LF, and has '#' comment lines, a line without separators,
    // an empty section and a section after it.
    testutil::WriteFile(path, "# Source: Morvel for Windows v5\r\n"
                              "----- MV5 -----\r\n"
                              "----- OCC -----\r\n"
                              "no separator here\r\n"
                              "1|a|b\r\n"
                              "# 2|comment|\r\n"
                              "2|c|d\n"
                              "----- EMPTY -----\r\n"
                              "----- REST -----\r\n"
                              "9|z|z\r\n"
                              "----- END -----\r\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));

    std::vector<std::string> got;
    // The callback sees each passed record. The line with no separator and the # comment are not
    // passed, while the LF-ended line is, and the return is how many records were passed.
    EXPECT_EQ(ReadSection(file, "----- OCC -----", [&](const SectionRecord& r) {
                  got.push_back(std::to_string(r.number) + ":" + std::to_string(r.separators) + ":" +
                                GetFields(r.line, 1, 2).str());
                  return true;
              }),
              2);
    EXPECT_EQ(got, (std::vector<std::string> {"1:2:a", "2:2:c"}));

    // An empty section ends at the marker that follows it.
    EXPECT_EQ(ReadSection(file, "----- EMPTY -----", [](const SectionRecord&) { return true; }), 0);
    // An absent marker gives -1, yet the next call still finds OCC earlier in the file, so each
    // call finds its marker wherever the previous one left the file.
    EXPECT_EQ(ReadSection(file, "----- ABSENT -----", [](const SectionRecord&) { return true; }), -1);
    // A one-line section stops after its first record.
    EXPECT_EQ(ReadSection(file, "----- OCC -----", [](const SectionRecord&) { return false; }), 1);
}

// Damaged lines of every shape: fields are always taken from inside the line, and a date text
// of any bytes is either normalised or reported, never read past.
TEST(RecordLineTest, ArbitraryLinesStayInsideTheText)
{
    // A linear congruential generator with a fixed seed, so every run tries the same 3000 lines.
    // Each value is 15 bits taken from the high half of the state.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // The separator is listed twice so it is drawn more often, and sizeof alphabet - 1 keeps the
    // terminating NUL out of the draw.
    const char alphabet[] = "|| -/aJ09\t#";
    platform::MessageRecorder rec;
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const unsigned length = next() % 24;
        for (unsigned i = 0; i < length; ++i)
            line += alphabet[next() % (sizeof alphabet - 1)];
        // Bounds run from -3 to 26, past both ends of lines of at most 23 characters.
        const int from = static_cast<int>(next() % 30) - 3;
        const int to = static_cast<int>(next() % 30) - 3;
        const CString field = GetFields(line, from, to);
        EXPECT_LE(field.GetLength(), static_cast<int>(line.size()));
        EXPECT_LE(CountFields(line), static_cast<int>(line.size()));
        CString date = line;
        // Only that the call returns matters here. The single recorder takes the boxes of every
        // rejected date.
        ValidateDateText(date, "TEST");
    }
}

} // namespace test_record_line
