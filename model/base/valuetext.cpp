/*
 * Converts between numbers and their crystallographic text, in both directions for values with an
 * uncertainty and for fractions. The formatters scale an uncertainty by PowerOfTen to whole units
 * of the last decimal shown, and ParseValueEsd undoes this by counting the decimals it reads.
 * DecimalsOfSu chooses the precision for FormatMeasuredValue and FormatValueSu. The value -999
 * means undefined throughout, and an uncertainty of 0 or less is not written. Functions that take
 * an out string overwrite it and return the same reference.
 */
#include "valuetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

double PowerOfTen(int n)
{
    const int m = n < 0 ? -n : n;
    double power;
    // Up to 10^8 the product fits an int and is exact; a negative n takes the reciprocal at the
    // end, so -3 gives 1.0 / 1000.
    if (m <= 8) {
        int whole = 1;
        for (int i = 0; i < m; ++i)
            whole *= 10;
        power = whole;
    } else {
        power = 1.0;
        // Factors of 1e8 first, then the remaining tens: 19 takes two of them and three tens, 1e16
        // * 1e3.
        for (int i = 0; i < (m - 8) / 8 + 1; ++i)
            power *= 1e8;
        for (int i = 0; i < m % 8; ++i)
            power *= 10;
    }
    return n < 0 ? 1.0 / power : power;
}

CString& FormatValueEsd(CString& out, int decimals, float value, float esd)
{
    if (value == -999.0f) {
        out = "?";
        return out;
    }
    out.Format("%*.*f", decimals + 2, decimals, value);
    // Rounds half up to whole units: 0.005 at three decimals is 5. The test on esd also keeps -999
    // from reaching the unsigned conversion.
    const DWORD units = esd > 0 ? DWORD(std::floor(PowerOfTen(decimals) * esd + 0.5)) : 0;
    // Below the last digit shown an uncertainty would read "(0)", as if the value were exact.
    if (units > 0) {
        CString digits;
        digits.Format("%lu", units);
        // A zero leaves the value and the uncertainty together, so both keep the same last place:
        // 0.2500 with 30 becomes 0.250(3). With no decimals the same step would turn 120(10) into
        // 12(1).
        if (decimals >= 2)
            while (out.GetLength() > 0 && out[out.GetLength() - 1] == '0' && digits.GetLength() > 1 &&
                   digits[digits.GetLength() - 1] == '0') {
                out = out.Left(out.GetLength() - 1);
                digits = digits.Left(digits.GetLength() - 1);
            }
        out += "(" + digits + ")";
    }
    return out;
}

namespace {

// Beyond six decimals a single-precision value has no digits left to show.
constexpr int MostDecimals = 6;

// The decimals of the shortest fixed-point text that reads back as the value, within least and
// MostDecimals: the nearest text at that many decimals reads back too.
int DecimalsToReadBack(float value, int least)
{
    char text[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, so 0.25 counts two decimals.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc())
        return std::max(least, MostDecimals);
    const char* point = std::find(text, end, '.');
    const int decimals = point == end ? 0 : int(end - point - 1);
    // The upper bound is raised to least when that exceeds six, because std::clamp requires its
    // bounds in order.
    return std::clamp(decimals, least, std::max(least, MostDecimals));
}

}  // namespace

int DecimalsOfSu(float su)
{
    int decimals = 0;
    // Looks one decimal ahead and stops before the units pass 19: 0.028 gives 3 units at two
    // decimals but 28 at three, so the answer is 2. Zero or a negative su would run on to six,
    // which is why callers test the sign first.
    while (decimals < MostDecimals && std::floor(double(su) * PowerOfTen(decimals + 1) + 0.5) <= 19)
        ++decimals;
    return decimals;
}

CString& FormatMeasuredValue(CString& out, int decimals, float value, float esd)
{
    return FormatValueEsd(out, esd > 0 ? DecimalsOfSu(esd) : decimals, value, esd);
}

std::string FormatValueSu(float value, float su, int minDecimals)
{
    if (value == -999.0f)
        return "?";
    const bool withSu = su > 0;
    // minDecimals can push the units above 19; the loop that strips paired zeros may shorten them
    // again.
    const int decimals = withSu ? std::max(minDecimals, DecimalsOfSu(su)) : DecimalsToReadBack(value, minDecimals);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%*.*f", decimals + 3, decimals, double(value));
    std::string text(buffer);
    if (!withSu)
        return text;
    const double scaled = std::floor(PowerOfTen(decimals) * double(su) + 0.5);
    // Below the last place an s.u. would read "(0)", as if the value were exact.
    if (!(scaled > 0) || scaled > 1e18)
        return text;
    unsigned long long units = static_cast<unsigned long long>(scaled);
    // Stops at the first decimal, so 1.00 with 100 units ends as 1.0(10).
    if (decimals > 1)
        while (text.size() > 2 && text.back() == '0' && units % 10 == 0 && text[text.size() - 2] != '.') {
            text.pop_back();
            units /= 10;
        }
    return text + "(" + std::to_string(units) + ")";
}

BOOL ParseValueEsd(const CString& text, float& value, float& esd)
{
    float scanned = 0;
    UINT units = 0;
    int read = ScanFormat(text, "%f(%u)", &scanned, &units);
    if (read < 1)
        return FALSE;
    int paren = text.Find('(');
    CString number = paren < 0 ? text : text.Left(paren);
    value = float(std::atof(number.Left(64)));
    // The digits in parentheses count units of the last decimal written: 1.234(5) has three
    // decimals, giving 5 * 0.001, while 12(3) has none and gives 3.
    if (read == 2) {
        int point = number.Find('.');
        int decimals = point < 0 ? 0 : number.GetLength() - point - 1;
        esd = float(PowerOfTen(-decimals) * units);
    } else {
        esd = -999.0f;
    }
    return TRUE;
}

BOOL ParseValueEsdOrFraction(const char* text, float& value, float& esd)
{
    const CString all(text ? text : "");
    int slash = all.Find('/');
    if (slash < 0)
        return ParseValueEsd(all, value, esd);
    int numerator = std::atoi(all.Left(slash));
    CString denominatorText = all.Mid(slash + 1);
    int denominator = std::atoi(denominatorText);
    // Refused before either output is written; atoi also returns 0 for a denominator that is not a
    // number.
    if (denominatorText.IsEmpty() || denominator == 0)
        return FALSE;
    value = float(double(numerator) / denominator);
    esd = -999.0f;
    return TRUE;
}

CString& FormatFraction(CString& out, int decimals, float value)
{
    struct Fraction {
        double value;
        bool exact;  // exact single-precision equality, else within 0.0005
        const char* text;
    };
    static const Fraction fractions[] = {
        {0.0, true, "0"},     {0.5, true, "1/2"},   {1.0 / 3, false, "1/3"}, {2.0 / 3, false, "2/3"},
        {0.25, true, "1/4"},  {0.75, true, "3/4"},  {1.0 / 6, false, "1/6"}, {5.0 / 6, false, "5/6"},
        {0.125, true, "1/8"}, {0.375, true, "3/8"}, {0.625, true, "5/8"},    {0.875, true, "7/8"},
    };
    const float magnitude = std::fabs(value);
    for (const Fraction& f : fractions) {
        // Halves, quarters and eighths are exact in binary, thirds and sixths are not: 0.333
        // passes as 1/3, being 0.00033 away, but 0.33 does not.
        bool match = f.exact ? magnitude == float(f.value) : std::fabs(magnitude - f.value) < 0.0005;
        if (match) {
            out = value < 0 ? CString("-") + f.text : CString(f.text);
            return out;
        }
    }
    return FormatValueEsd(out, decimals, value, 0);
}

// Works in place and expects a decimal point in the text, since 100 would shrink to 1. The point
// goes only when a digit stands before it: 2.500 becomes 2.5 and 3.000 becomes 3.
char* TrimTrailingZeros(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == '0')
        text[--length] = 0;
    if (length > 1 && text[length - 1] == '.' && text[length - 2] >= '0' && text[length - 2] <= '9')
        text[--length] = 0;
    return text;
}

CString& FormatSymmetryOperator(CString& out, const float* op)
{
    CString terms[3];
    for (int row = 0; row < 3; ++row) {
        const float* r = op + 4 * row;
        CString& term = terms[row];
        if (std::fabs(r[3]) >= 0.0001f) {
            term.Format("%-6.5f", r[3]);
            // Five decimals are always written, so the zeros taken here stop at the point at the
            // latest: 1.00000 becomes 1. and then 1.
            term.TrimRight('0');
            term.TrimRight('.');
        }
        for (int axis = 0; axis < 3; ++axis) {
            float c = r[axis];
            if (std::fabs(c) < 0.001f)
                continue;
            // A plus is needed only between terms, so a row can start with x but continue as
            // 0.5+x.
            if (c < 0)
                term += '-';
            else if (!term.IsEmpty())
                term += '+';
            if (std::fabs(c) > 1.1f)
                term.AppendFormat("%d", int(std::floor(std::fabs(c) + 0.5f)));
            term += "xyz"[axis];
        }
        if (term.IsEmpty())
            term = "0";
    }
    out.Format("%s, %s, %s", terms[0], terms[1], terms[2]);
    return out;
}

CString FormatRomanNumeral(int n)
{
    static const char* const hundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
    static const char* const tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
    static const char* const units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    CString out;
    // Wider than int so that the most negative int can be negated.
    long long m = n;
    if (m < 0) {
        out += '-';
        m = -m;
    }
    // Thousands simply repeat the letter, so 4000 is mmmm; 1994 is m, cm, xc, iv.
    out += CString('m', int(m / 1000));
    out += hundreds[m / 100 % 10];
    out += tens[m / 10 % 10];
    out += units[m % 10];
    return out;
}

CString& FormatCompactNumber(CString& out, double value)
{
    out.Format("%*.*lg", 8, 6, value);
    int e = out.Find('e');
    if (e >= 0) {
        // atoi drops the plus sign and leading zeros: 1.5e+06 becomes 1.5e6.
        int exponent = std::atoi(out.Mid(e + 1));
        CString shortened = out.Left(e + 1);
        shortened.AppendFormat("%d", exponent);
        out = shortened;
    }
    return out;
}
