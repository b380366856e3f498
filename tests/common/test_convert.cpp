/*
 * Tests of the text and number helpers. They check which texts pass as numbers, then that reading
 * them agrees with atoi and atof, clamping included. Reading in place must give the same values,
 * to the sign bit, as reading a copy. They also cover trimming, printing at six significant
 * digits, rounding with halves away from zero, and splitting, trimming and extensions of standard
 * strings.
 */
#include "common/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_convert {

TEST(ConvertTest, NumberSyntax)
{
    // An exponent passes only with a sign after the E ("2e-" passes but "1e5" fails). A leading
    // plus fails, and blanks are allowed around the number but not on their own.
    for (const char* ok : {"12", "12.5", "-0.5", ".5", "1.5E-3", "2e+10", "2e-", " 7 ", "0", "-.5", "1."})
        EXPECT_TRUE(IsRealNumber(ok)) << ok;
    for (const char* bad : {"+5", "1e5", "1.2.3", "-", ".", "1,5", "", "   ", "a", "1e", "1E+5x", "1 5", "1.5E+-3"})
        EXPECT_FALSE(IsRealNumber(bad)) << bad;

    for (const char* ok : {"0", "42", "-7", "007"})
        EXPECT_TRUE(IsIntegerText(ok)) << ok;
    // Integer text takes no blanks, no plus and no lone minus, but leading zeros pass.
    for (const char* bad : {"-", "+7", "4.0", "4 2", " 42", "", "7-"})
        EXPECT_FALSE(IsIntegerText(bad)) << bad;
}

TEST(ConvertTest, TextToNumberReadsLikeAtoiAndAtof)
{
    EXPECT_EQ(StdToInt("  42abc"), 42);
    EXPECT_EQ(StdToInt("abc"), 0);
    EXPECT_EQ(StdToInt("-17"), -17);
    // Eleven nines overflow an int, so the read clamps to 2147483647.
    EXPECT_EQ(StdToInt("99999999999"), 2147483647); // clamped, never undefined
    EXPECT_DOUBLE_EQ(StdToDouble(" 1.5e2x"), 150.0);
    EXPECT_DOUBLE_EQ(StdToDouble("x"), 0.0);
}

TEST(ConvertTest, TrimmedViewTakesOffTheEndsOnly)
{
    EXPECT_EQ(TrimmedView(""), "");
    EXPECT_EQ(TrimmedView(" \t\r\n\v\f"), "");
    EXPECT_EQ(TrimmedView(" \t a \t b \r\n"), "a \t b");
    EXPECT_EQ(TrimmedView("ab"), "ab");
    EXPECT_EQ(TrimmedView(std::string_view("\0 a", 3)), std::string_view("\0 a", 3)); // NUL is no blank
    // The second argument sets what counts as a blank, so with " " alone the leading tab stays.
    EXPECT_EQ(TrimmedView("\t1 ", " "), "\t1");
}

// The checks read a number in place, without the copy StdToInt and StdToDouble take: the same
// values, to the bit, for every text the number syntax lets through.
TEST(ConvertTest, NumbersReadInPlaceAsAtoiAndAtofReadThem)
{
    // The list includes "-" and values past either int limit, so the in-place read must match
    // StdToInt there as well.
    for (const char* text : {"0", "-0", "42", "-7", "007", "-", "2147483647", "2147483648", "-2147483648",
                             "-2147483649", "99999999999999999999", "-99999999999999999999"}) {
        EXPECT_EQ(IntOfIntegerText(text), StdToInt(text)) << text;
    }
    for (const char* text : {"12", "12.5", "-0.5", ".5", "-.5", "1.", "-.", "-0", "1.5E-3", "2e+10", "2e-", "1e+",
                             "0.1", "1e+400", "-1e+400", "1e-400", "4.9e-324", "2.2250738585072011e-308",
                             "123456789012345678901234567890", "0.30000000000000004"}) {
        ASSERT_TRUE(IsRealNumberView(text)) << text;
        const double inPlace = RealOfNumberText(text);
        const double read = StdToDouble(text);
        // The sign bit is compared too, so "-0" and "-." must both give negative zero as
        // StdToDouble does.
        EXPECT_TRUE(inPlace == read && std::signbit(inPlace) == std::signbit(read)) << text;
    }
}

TEST(ConvertTest, NumberToText)
{
    EXPECT_EQ(IntToCString(-12), "-12");
    EXPECT_EQ(IntToStd(0), "0");
    EXPECT_EQ(DoubleToCString(2.5), "2.5");
    EXPECT_EQ(DoubleToCString(3.0), "3");
    // Seven significant digits are one too many, so the text goes to exponent form.
    EXPECT_EQ(DoubleToCString(1234567.0), "1.23457e+06");
    EXPECT_EQ(DoubleToCString(0.0001), "0.0001");
    EXPECT_EQ(DoubleToCString(0.00001), "1e-05");

    EXPECT_EQ(RoundedToCString(2.345, 2), "2.35");
    EXPECT_EQ(RoundedToCString(1e-12, 3), "0");
    // A result that rounds to zero, negative zero included, prints as "0" with no sign.
    EXPECT_EQ(RoundedToCString(-0.0, 3), "0");
    // Six significant digits still apply after rounding.
    EXPECT_EQ(RoundedToCString(1234567.891, 2), "1.23457e+06");
    EXPECT_EQ(RoundedToCString(12.3456789, 5), "12.3457");
}

TEST(ConvertTest, RoundingHalvesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 1.005 is expected to round to 1.01 and 2.5 to 3. Each half goes away from zero.
    const Case cases[] = {
        {2.345, 2, 2.35},   {-2.345, 2, -2.35}, {1.005, 2, 1.01},      {2.5, 0, 3.0},
        {-2.5, 0, -3.0},    {0.5, 0, 1.0},      {2.4999, 0, 2.0},      {0.000000000001, 3, 0.0},
        {1.23456789, 9, 1.23456789}, {123.456, 1, 123.5},
        // Beyond 2^31 for the scaled value: no overflow.
        {3000000.125, 3, 3000000.125}, {1e12 + 0.25, 1, 1e12 + 0.3}, {-5e9, 2, -5e9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;

    // Values too large to hold a fraction at that scale come back as they are.
    EXPECT_EQ(RoundTo(1e300, 9), 1e300);
    // -1e20 scaled by 100 holds no fraction, so it comes back unchanged.
    EXPECT_EQ(RoundTo(-1e20, 2), -1e20);
    EXPECT_TRUE(std::isinf(RoundTo(INFINITY, 2)));
}

TEST(ConvertTest, StandardStrings)
{
    using V = std::vector<std::string>;
    // Empty pieces are kept, the one after a trailing separator included, whichever the third
    // argument is.
    EXPECT_EQ(SplitStd("a/b/", '/', false), (V {"a", "b", ""}));
    EXPECT_EQ(SplitStd("a/b/", '/', true), (V {"a", "b", ""}));
    EXPECT_EQ(SplitStd("a//b", '/', true), (V {"a", "", "b"}));
    EXPECT_EQ(SplitStd("abc", '/', true), (V {"abc"}));
    EXPECT_EQ(SplitStd("", '/', true), (V {""}));
    EXPECT_EQ(SplitStd("/", '/', false), (V {"", ""}));

    std::string t = "  a b  ";
    EXPECT_EQ(TrimStd(t), "a b");
    EXPECT_EQ(t, "a b");
    std::string tabs = "\t a \t";
    // TrimStd takes off spaces only, so tabs stay. It changes the string passed in and returns it.
    EXPECT_EQ(TrimStd(tabs), "\t a \t");
    std::string blanks = "   ";
    EXPECT_EQ(TrimStd(blanks), "");
    std::string empty;
    EXPECT_EQ(TrimStd(empty), "");

    EXPECT_EQ(FileExtension("test.data.mv5"), "mv5");
    EXPECT_EQ(FileExtension("README"), "");
    EXPECT_EQ(FileExtension("T.MV5"), "MV5");
    // The extension is what follows the last dot, with its case kept, so a trailing dot gives an
    // empty one.
    EXPECT_EQ(FileExtension("name."), "");
}

} // namespace test_convert
