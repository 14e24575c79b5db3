#include "textline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printed(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// A field has the text of the printf conversion it stands for: rounding of exact halves, signs of
// zero, values wider than their field, the largest and smallest doubles, infinities and NaN.
TEST(TextLineTest, FieldsHaveTheTextOfPrintf)
{
    const double values[] = {0.0,
                             -0.0,
                             0.125,
                             2.5,
                             -2.5,
                             0.05,
                             1234.56789,
                             -98765.4321,
                             1e300,
                             -1.7e308,
                             5e-324,
                             0.45,
                             123456789.25,
                             0.15,
                             2.675,
                             1.0005,
                             0.95,
                             999999.95,
                             99999999999999.5,
                             999999999999999.0,
                             4503599627370497.5,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    const struct {
        int precision, width;
        const char* format;
    } fields[] = {{1, 8, "%8.1f"}, {3, 11, "%11.3f"}, {17, 28, "%28.17f"}, {6, 0, "%.6f"}, {0, 3, "%3.0f"}};
    for (const auto& field : fields)
        for (double value : values) {
            SCOPED_TRACE(std::string(field.format) + " " + printed("%.17g", value));
            text_line line;
            line.fixed(value, field.precision, field.width);
            EXPECT_EQ(line.contents(), printed(field.format, value));
            char text[fixed_room + 32];
            EXPECT_EQ(std::string(text, put_fixed(text, value, field.precision, field.width)),
                      printed(field.format, value));
        }
}

// The figures of a report, of few decimals, have printf's text too, those that lie next to a half of
// the last decimal among them: whole numbers over powers of two (exact halves at some precisions),
// decimal halves a little off in binary, and values of every magnitude a report holds.
TEST(TextLineTest, FiguresOfFewDecimalsHaveTheTextOfPrintf)
{
    std::mt19937_64 draws(17);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 15), whole(-100000, 100000), halves(0, 12);
    for (int n = 0; n < 20000; ++n) {
        const double values[] = {std::ldexp(whole(draws), -halves(draws)),
                                 (whole(draws) + 0.5) / std::pow(10.0, halves(draws) % 7),
                                 mantissa(draws) * std::pow(10.0, exponent(draws))};
        for (double value : values)
            for (int precision = 0; precision <= 6; ++precision) {
                char format[16], text[fixed_room + 32];
                std::snprintf(format, sizeof format, "%%.%df", precision);
                const std::string expected = printed(format, value);
                ASSERT_EQ(std::string(text, put_fixed(text, value, precision, 0)), expected)
                    << printed("%.17g", value) << " at precision " << precision;
            }
    }
}

// A line joins its fields and texts and ends with a line end; the next starts empty.
TEST(TextLineTest, LineIsWrittenWholeAndStartsAgain)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    text_line line;
    line.fixed(12.3456, 3, 11).text("    ").fixed(-0.04, 1, 8).write(file);
    line.text("x").write(file);
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    char text[64] = {};
    std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_STREQ(text, "     12.346        -0.0\nx\n");
}
