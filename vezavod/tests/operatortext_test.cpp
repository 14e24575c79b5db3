/*
 * Checks the conversion between symmetry operator texts such as "-x, 1/2-y, z" and twelve floats,
 * in three rows of x, y and z coefficients followed by the translation. Parse and Format wrap the
 * two directions for the tables. Further tests cover refused texts, length limits and the 4 by 4
 * work matrix, which is laid out by columns instead of rows.
 */
#include "vezavod/operatortext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Op = std::array<float, 12>;

Op Parse(const char* text)
{
    float op[12];
    // Fills the array with 7 first, so an element the parser fails to set stands out, zeros
    // included.
    for (float& v : op)
        v = 7;
    EXPECT_EQ(ParseOperatorText(text, op), 1) << text;
    Op result;
    std::copy(op, op + 12, result.begin());
    return result;
}

std::string Format(const Op& op, int fractions)
{
    float m[12];
    std::copy(op.begin(), op.end(), m);
    CString out;
    FormatOperatorText(out, m, fractions);
    return std::string(out);
}

TEST(OperatorText, ParsesTriplets)
{
    struct Case {
        const char* text;
        Op op;
    };
    const float third = std::stof("0.3333333");
    // Unusable numbers do not refuse the text: 1/0 and 1e60 leave a translation of 0, and "nan"
    // gives a row of zeros. A fourth part, as in "x, y, z, 1", is ignored.
    const Case cases[] = {
        {"x,y,z", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"-x+1/2, y, -z+1/4", {-1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, -1, 0.25f}},
        {"1/2-y, x-y, z+0.5", {0, -1, 0, 0.5f, 1, -1, 0, 0, 0, 0, 1, 0.5f}},
        {"-x-1/4, Y, Z", {-1, 0, 0, -0.25f, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"x, y, z, 1", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {" -y ,\tx , z+1/3", {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, third}},
        // A leading number is the translation, whatever follows it.
        {"2x, 0.5+y, -z-.5", {1, 0, 0, 2, 0, 1, 0, 0.5f, 0, 0, -1, -0.5f}},
        {"x+1/0, y, z", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"x+1e60, y, nan", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Op op = Parse(c.text);
        for (int k = 0; k < 12; ++k)
            EXPECT_FLOAT_EQ(op[size_t(k)], c.op[size_t(k)]) << c.text << " " << k;
    }
    // The loop above tolerates a few float steps, and the table's 0.3333333 lies one step below
    // 1/3. This asks for the exact quotient.
    EXPECT_EQ(Parse(" -y ,\tx , z+1/3")[11], 1.0f / 3.0f);
}

TEST(OperatorText, RefusesWhatIsNoTriplet)
{
    // The limit applies to a single part: "x+" with 28 zeros is 30 characters and is accepted, one
    // more zero is refused.
    const std::string part30 = "x+" + std::string(28, '0');
    const std::string part31 = "x+" + std::string(29, '0');
    float op[12];
    for (const char* text : {"", "   ", "x,y", "x;y;z"})
        EXPECT_EQ(ParseOperatorText(text, op), 0) << text;
    EXPECT_EQ(ParseOperatorText(nullptr, op), 0);
    EXPECT_EQ(ParseOperatorText((part31 + ",y,z").c_str(), op), 0);
    // Two good parts come before the refused one, so the 3s survive only if the parser leaves the
    // output alone until the whole text is accepted.
    for (float& v : op)
        v = 3;
    EXPECT_EQ(ParseOperatorText(("y,z," + part31).c_str(), op), 0);
    for (float v : op)
        EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(ParseOperatorText((part30 + ",y,z").c_str(), op), 1);
    EXPECT_EQ(op[0], 1.0f);
}

TEST(OperatorText, LongTextsHaveNoFixedLimit)
{
    std::string text = "x, y, z,";
    // The 400 characters follow the third comma, where the limit on a part no longer applies.
    text += std::string(400, 'q');
    EXPECT_EQ(Parse(text.c_str())[10], 1.0f);
}

TEST(OperatorText, WorkMatrixIsColumnByColumn)
{
    float work[16];
    ASSERT_EQ(ParseOperatorMatrix("1/2-y, x-y, z+0.5", work), 1);
    // The index is row + 4 * column, so the -y of the first part is at 4 and its translation 1/2
    // at 12.
    EXPECT_EQ(work[0 + 4 * 1], -1.0f);
    EXPECT_EQ(work[1 + 4 * 0], 1.0f);
    EXPECT_EQ(work[1 + 4 * 1], -1.0f);
    EXPECT_EQ(work[0 + 4 * 3], 0.5f);
    EXPECT_EQ(work[2 + 4 * 3], 0.5f);
    EXPECT_EQ(work[3], 0.0f);
    // The bottom row is all zero here, its last element too, unlike the usual homogeneous matrix
    // with a 1 in that corner.
    EXPECT_EQ(work[15], 0.0f);
}

TEST(OperatorText, FormatsTriplets)
{
    struct Case {
        Op op;
        int fractions;
        const char* text;
    };
    // With fractions on, 0.5 prints as 1/2, 0.3 falls back to five decimals and 0.0004 disappears;
    // with them off, three decimals are used. A coefficient of 2 prints as plain x, and an empty
    // row as 0.
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, 1, "x, y, z"},
        {{-1, 0, 0, 0, 0, -1, 0, 0.5f, 0, 0, 1, 0.5f}, 1, "-x, 1/2-y, 1/2+z"},
        {{0, -1, 0, 0.5f, 1, -1, 0, 0, 0, 0, 1, 0.5f}, 0, "0.500-y, x-y, 0.500+z"},
        {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1.0f / 3.0f}, 1, "-y, x, 1/3+z"},
        {{1, 0, 0, -0.5f, 0, 1, 0, 0.0004f, 0, 0, 1, -0.25f}, 1, "-1/2+x, y, -1/4+z"},
        {{1, 0, 0, -0.25f, 0, 0, 0, 0, 0, 0, 1, 0.1f}, 0, "-0.250+x, 0, 0.100+z"},
        {{2, 0, 0, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "0.30000+x, 0, 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.op, c.fractions), c.text);
    // The round trip keeps the operator but not its spelling: the translation moves to the front.
    EXPECT_EQ(Format(Parse("-y, x, z+1/3"), 1), "-y, x, 1/3+z");
}

}  // namespace
