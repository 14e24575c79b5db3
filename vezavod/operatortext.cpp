/*
 * Converts between coordinate triplets such as "-x+1/2, y, -z" and operator matrices. Reading
 * strips white space, splits at commas, then takes each row's coefficients and translation from
 * one part. ParseOperatorMatrix fills a column-ordered 4 x 4 work matrix, which ParseOperatorText
 * transposes into the row-ordered 3 x 4 form that FormatOperatorText writes out.
 */
#include "operatortext.h"

#include "model/base/valuetext.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t MaxPartLength = 30;

// A number or a fraction p/q (q not 0) at the start of text. Values that do not come out finite
// are no numbers.
bool ReadTranslation(const char* text, float& value)
{
    float p = 0, q = 0;
    // A slash without a number after it still counts as one field, so "1/x" reads as 1, while
    // "1/0" gives two fields and is refused.
    const int fields = std::sscanf(text, "%f/%f", &p, &q);
    float result;
    if (fields == 2 && q != 0)
        result = p / q;
    else if (fields == 1)
        result = p;
    else
        return false;
    if (!std::isfinite(result))
        return false;
    value = result;
    return true;
}

// For "x+1/2" the first read fails at the letter, and the second starts at the '+' and gives 0.5.
// For "1/2-x" the first read already gives 0.5.
float PartTranslation(const std::string& part)
{
    float value = 0;
    if (ReadTranslation(part.c_str(), value))
        return value;
    size_t sign = part.rfind('+');
    if (sign == std::string::npos)
        sign = part.rfind('-');
    if (sign == std::string::npos || sign + 1 >= part.size())
        return 0;
    const char next = part[sign + 1];
    if (!std::isdigit(static_cast<unsigned char>(next)) && next != '.')
        return 0;
    return ReadTranslation(part.c_str() + sign, value) ? value : 0;
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    // Starting with one empty part keeps back() valid and keeps empty parts in place: "x,,z" gives
    // three parts.
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == ',')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

}  // namespace

int ParseOperatorMatrix(const char* text, float (&work)[16])
{
    if (!text || !text[0])
        return 0;
    // Cleared before the text is checked further, so a refused text can leave work zeroed or
    // partly filled. The fourth row stays 0.
    for (float& v : work)
        v = 0;
    std::string cleaned;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            cleaned += *p;
    const std::vector<std::string> parts = SplitAtCommas(cleaned);
    if (parts.size() < 3)
        return 0;
    for (int row = 0; row < 3; ++row) {
        std::string part = parts[size_t(row)];
        if (part.size() > MaxPartLength)
            return 0;
        for (char& ch : part)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        std::string withSign = part;
        if (!part.empty() && std::isalnum(static_cast<unsigned char>(part[0])))
            withSign.insert(withSign.begin(), '+');
        const char letters[] = "xyz";
        for (int column = 0; column < 3; ++column) {
            const size_t at = withSign.find(letters[column]);
            // For "x-y" in row 0, work[0] becomes 1 and work[4] becomes -1.
            if (at != std::string::npos)
                work[row + 4 * column] = at > 0 && withSign[at - 1] == '-' ? -1.0f : 1.0f;
        }
        work[row + 12] = PartTranslation(part);
    }
    return 1;
}

int ParseOperatorText(const char* text, float (&op)[12])
{
    // A local matrix keeps op untouched when parsing fails.
    float work[16];
    if (!ParseOperatorMatrix(text, work))
        return 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            op[4 * row + column] = work[row + 4 * column];
    return 1;
}

CString& FormatOperatorText(CString& out, const float (&op)[12], int fractions)
{
    std::string terms[3];
    for (int row = 0; row < 3; ++row) {
        const float* r = op + 4 * row;
        std::string& term = terms[row];
        if (std::fabs(r[3]) >= 0.001f) {
            CString translation;
            if (fractions)
                FormatFraction(translation, 5, r[3]);
            else
                translation.Format("%-4.3f", r[3]);
            term = translation.GetString();
        }
        for (int column = 0; column < 3; ++column) {
            if (std::fabs(r[column]) < 0.001f)
                continue;
            // A plus is written only between terms: -1, 1, 0 with translation 0.5 gives
            // "0.500-x+y" in decimals.
            if (r[column] < 0)
                term += '-';
            else if (!term.empty())
                term += '+';
            term += "xyz"[column];
        }
        if (term.empty())
            term = "0";
    }
    out.Format("%s, %s, %s", terms[0], terms[1], terms[2]);
    return out;
}
