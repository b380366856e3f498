#include "common/Convert.h"
#include "common/Sections.h"

#include <gtest/gtest.h>

namespace test_field_forms {

// The forms every writer puts a field in, each with its trailing separator.
TEST(FieldFormsTest, TextIntegerAndRealFields)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } reals[] = {
        {0.0, 1, "0 |"},
        {1e-12, 2, "0 |"},
        {5.75, 1, "5.8 |"},
        {-5.75, 1, "-5.8 |"},
        {1.234567, 5, "1.23457 |"},
        {12.345, 2, "12.35 |"},
        {2.0, 2, "2 |"},
        {123456.789, 2, "123457 |"},
        {1234567.0, 2, "1.23457e+06 |"},
        // Past 2^31 after scaling: rounded in floating point, never wrapped to a negative.
        {3000000000.0, 2, "3e+09 |"},
        {21474836.48, 2, "2.14748e+07 |"},
        {-1e300, 5, "-1e+300 |"},
    };
    for (const auto& c : reals)
        EXPECT_EQ(FormatNumberText(RoundedToCString(c.value, c.decimals)), c.text) << c.value;

    EXPECT_EQ(FormatNumberText(IntToCString(35)), "35 |");
    EXPECT_EQ(FormatNumberText(IntToCString(-4)), "-4 |");
    EXPECT_EQ(FormatNumberText(IntToCString(0)), "0 |");

    // What reads back empty is written empty; a field written as held keeps the other white space,
    // which its reader keeps (the readers trim blanks alone).
    const struct {
        const char* value;
        unsigned flags;
        const char* text;
        const char* last;
    } texts[] = {
        {"", 0, " |", ""},
        {"  ", 0, " |", ""},
        {"\t", 0, " |", ""},
        {" SEBK \t", 0, "SEBK|", "SEBK"},
        {"", Untrimmed, " |", ""},
        {"  ", Untrimmed, " |", ""},
        {"\t", Untrimmed, "\t|", "\t"},
        {" \t ", Untrimmed, " \t |", " \t "},
        {" SEBK \t", Untrimmed, " SEBK \t|", " SEBK \t"},
        {"\r", Untrimmed, " |", ""},
        {" \r\n ", Untrimmed, " |", ""},
        {"\t\r", Untrimmed, "\t|", "\t"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)) + (c.flags ? " untrimmed" : ""));
        EXPECT_EQ(FormatFieldText(c.value, c.flags), c.text);
        EXPECT_EQ(FormatFieldText(c.value, c.flags, true), c.last);
    }
    // A value never breaks the line or its fields.
    EXPECT_EQ(FormatFieldText("a|b\r\nc"), "a/bc|");
}

} // namespace test_field_forms
