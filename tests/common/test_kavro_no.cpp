/*
 * Checks the kavro number rules: which numbers CheckNumber accepts, how a year code or a
 * four-digit year gives the model year, and that the maker and office row tables keep their exact
 * bytes. The row loop builds numbers from the table itself, so a maker row whose leading code
 * stops passing CheckNumber fails here.
 */
#include "common/KavroNo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test_kavro_no {

TEST(KavroNoTest, CheckNumber)
{
    // Accepted numbers have nine characters with a four-digit year (M20150207) or six with a
    // one-character year code (MA0107). Eight, ten and five characters fail, and so do an empty
    // text, a lower-case first letter and a leading X.
    for (const char* ok : {"M20150207", "C20120141", "R20205999", "M00000107", "MA0107", "D10101", "QL5900",
                           "M-1230107"})
        EXPECT_TRUE(kavro::CheckNumber(ok)) << ok;
    for (const char* bad : {"M20151507", "M20150007", "m20150207", "M2015020", "MZ0107", "Ma0107", "X20150207",
                            "M2015020a", "", "M20156007", "M20154007", "M201A0207", "M0107", "M201502070"})
        EXPECT_FALSE(kavro::CheckNumber(bad)) << bad;
}

TEST(KavroNoTest, YearCodesAndExpansion)
{
    // Digits 1 to 9 give 2001 to 2009, and letters count on from A as 2010, so L, eleven letters
    // after A, gives 2021. The codes 0, M and lower-case a give 0.
    EXPECT_EQ(kavro::DecodeYearCode('1'), 2001);
    EXPECT_EQ(kavro::DecodeYearCode('9'), 2009);
    EXPECT_EQ(kavro::DecodeYearCode('A'), 2010);
    EXPECT_EQ(kavro::DecodeYearCode('L'), 2021);
    EXPECT_EQ(kavro::DecodeYearCode('M'), 0);
    EXPECT_EQ(kavro::DecodeYearCode('0'), 0);
    EXPECT_EQ(kavro::DecodeYearCode('a'), 0);
    // The year comes from the code character of a six-character number or the four digits of a
    // nine-character one, and the rejected eight-character M2015020 gives an empty text.
    EXPECT_EQ(kavro::GetModelYear("MA0107"), "2010");
    EXPECT_EQ(kavro::GetModelYear("M20150207"), "2015");
    EXPECT_EQ(kavro::GetModelYear("M2015020"), "");
}

TEST(KavroNoTest, ListRowsKeepTheirBytes)
{
    // This is an ASSERT because the fixed indices below, up to 31, are only in range with 32 rows.
    ASSERT_EQ(kavro::kMakerCount, 32);
    EXPECT_STREQ(kavro::kMakerRows[0], "0100 \x96 General Motors Corporation");
    EXPECT_STREQ(kavro::kMakerRows[1], "0200 \x96 Ford Motor Company ");
    // The literal is split because a hex escape takes every hex digit after it, and \x96C would be
    // read as one escape. This row also has no blank after the byte.
    EXPECT_STREQ(kavro::kMakerRows[2], "0300 \x96"
                                       "Chrysler Corporation/Fiat");
    EXPECT_STREQ(kavro::kMakerRows[11], "1200 \x96 Motorcycles/ Mopeds");
    EXPECT_STREQ(kavro::kMakerRows[22], "4900 \x96 N/A");
    EXPECT_STREQ(kavro::kMakerRows[31], "5900 \x96 Volvo ");
    // Each row's code is a valid manufacturer code followed by 00.
    for (const char* row : kavro::kMakerRows) {
        // For row 0100 this builds M20150100, with the row's first two characters as the
        // manufacturer part.
        const CString number = CString("M2015") + CString(row, 2) + "00";
        EXPECT_TRUE(kavro::CheckNumber(number)) << row;
        EXPECT_EQ(std::string(row + 2, 4), "00 \x96");
    }
    const char letters[] = "CDMOPQR";
    for (int i = 0; i < kavro::kOfficeCount; ++i) {
        // Office rows start with C, D, M, O, P, Q, R in that order, each followed at once by the
        // \x96 byte.
        EXPECT_EQ(kavro::kOfficeRows[i][0], letters[i]);
        EXPECT_EQ(kavro::kOfficeRows[i][1], '\x96');
    }
    EXPECT_EQ(kavro::kOfficeRows[kavro::kDefaultOffice][0], 'M');
}

} // namespace test_kavro_no
