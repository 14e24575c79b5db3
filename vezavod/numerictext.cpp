#include "numerictext.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr const char* MonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The signed 3 x 3 minor of m without row r and column c.
float Cofactor(const float m[16], int r, int c)
{
    float sub[9];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != r && j != c)
                sub[k++] = m[4 * i + j];
    const float minor = sub[0] * (sub[4] * sub[8] - sub[5] * sub[7]) - sub[1] * (sub[3] * sub[8] - sub[5] * sub[6]) +
                        sub[2] * (sub[3] * sub[7] - sub[4] * sub[6]);
    return (r + c) % 2 ? -minor : minor;
}

}  // namespace

double Pow10(int n)
{
    const int magnitude = n < 0 ? -n : n;
    double power;
    if (magnitude < 9) {
        long whole = 1;
        for (int i = 0; i < magnitude; ++i)
            whole *= 10;
        power = double(whole);
    } else {
        long double extended = 1;
        for (int i = 0; i < magnitude; ++i)
            extended *= 10;
        power = double(extended);
    }
    return n < 0 ? 1.0 / power : power;
}

namespace {

// strtof's reading of the number at the start of text; a plain decimal number (no blank, '+',
// hexadecimal digits or value out of range) through the faster from_chars, which rounds alike.
float ReadFloat(const char* text, const char** end)
{
    const char* digits = text + (*text == '-' ? 1 : 0);
    const bool hexadecimal = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if ((std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.') && !hexadecimal) {
        float value;
        const auto [stop, error] = std::from_chars(text, text + std::strlen(text), value);
        if (error == std::errc()) {
            *end = stop;
            return value;
        }
    }
    char* stop;
    const float value = std::strtof(text, &stop);
    *end = stop;
    return value;
}

}  // namespace

int ParseValueSu(const char* text, float* value, float* su)
{
    const char* end;
    const float read = ReadFloat(text, &end);
    if (end == text)
        return 0;
    const char* paren = std::strchr(text, '(');
    const size_t length = paren ? size_t(paren - text) : std::strlen(text);
    if (length <= 64) {
        *value = read;
    } else {
        char number[65];
        std::memcpy(number, text, 64);
        number[64] = '\0';
        *value = std::strtof(number, nullptr);
    }
    // The s.u. digits follow the number directly, in parentheses.
    char* digitsEnd = nullptr;
    unsigned long digits = 0;
    if (*end == '(') {
        const char* first = end + 1;
        while (std::isspace(static_cast<unsigned char>(*first)))
            ++first;
        if (std::isdigit(static_cast<unsigned char>(*first)) || *first == '+')
            digits = std::strtoul(first, &digitsEnd, 10);
    }
    if (digitsEnd) {
        const char* point = std::strchr(text, '.');
        const int decimals = point && point < paren ? int(paren - point - 1) : 0;
        *su = float(double(uint32_t(digits)) * Pow10(-decimals));
    } else {
        *su = -999.0f;
    }
    return 1;
}

std::vector<char> WordBuffer(const CString& line)
{
    return std::vector<char>(size_t(line.GetLength()) + 1);
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const char* StripWhiteSpace(CString& text)
{
    std::string kept;
    for (const char c : std::string(text.GetString()))
        if (!std::isspace(static_cast<unsigned char>(c)))
            kept += c;
    text = kept.c_str();
    return text.GetString();
}

void TransformPoint(const float in[4], float out[4], const float m[16])
{
    const float p[4] = {in[0], in[1], in[2], in[3]};
    for (int i = 0; i < 4; ++i)
        out[i] = p[0] * m[i] + p[1] * m[4 + i] + p[2] * m[8 + i] + p[3] * m[12 + i];
}

void MultiplyMatrices(const float a[16], const float b[16], float c[16])
{
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            float sum = 0;
            for (int j = 0; j < 4; ++j)
                sum += a[4 * r + j] * b[4 * j + k];
            c[4 * r + k] = sum;
        }
}

void InvertMatrix(const float m[16], float inv[16])
{
    float adjugate[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            adjugate[4 * r + c] = Cofactor(m, c, r);
    float determinant = 0;
    for (int c = 0; c < 4; ++c)
        determinant += m[c] * adjugate[4 * c];
    const float factor = 1.0f / determinant;
    for (int i = 0; i < 16; ++i)
        inv[i] = adjugate[i] * factor;
}

void MakeCellMatrix(const float cell[6], float m[16])
{
    const float toRadians = 0.017453292f;
    const float alpha = cell[3] * toRadians;
    const float beta = cell[4] * toRadians;
    const float gamma = cell[5] * toRadians;
    const float g = (std::cos(alpha) - std::cos(beta) * std::cos(gamma)) / std::sin(gamma);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = cell[0];
    m[4] = cell[1] * std::cos(gamma);
    m[5] = cell[1] * std::sin(gamma);
    m[8] = cell[2] * std::cos(beta);
    m[9] = cell[2] * g;
    m[10] = cell[2] * std::sqrt(std::sin(beta) * std::sin(beta) - g * g);
    m[15] = 1;
}

int ExpandTwoDigitYear(int year, int currentYear)
{
    if (year < 0 || year >= 100)
        return year;
    return year <= currentYear % 100 ? 2000 + year : 1900 + year;
}

int ExpandTwoDigitYear(int year)
{
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return ExpandTwoDigitYear(year, int(today.year()));
}

void ParsePdbDate(const char* text, VezavodDate* date)
{
    date->day = BYTE(std::atoi(text));
    date->month = 0;
    date->year = 0;
    const size_t length = strnlen(text, 10);
    if (length >= 6)
        for (int i = 0; i < 12; ++i)
            if (strncasecmp(text + 3, MonthNames[i], 3) == 0)
                date->month = BYTE(i + 1);
    if (length > 7)
        date->year = WORD(ExpandTwoDigitYear(std::atoi(text + 7)));
}

void FormatPdbDate(CString& out, const VezavodDate* date)
{
    const char* month = date->month >= 1 && date->month <= 12 ? MonthNames[date->month - 1] : "   ";
    out.Format("%2.2d-%3s-%2.2d", int(date->day), month, date->year % 100);
}

bool ParseCompactDate(const char* text, VezavodDate* date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    const size_t length = strnlen(text, 8);
    const bool yearRead = std::sscanf(text, "%4d", &year) == 1;
    const bool monthRead = length > 4 && std::sscanf(text + 4, "%2d", &month) == 1;
    const bool dayRead = length > 6 && std::sscanf(text + 6, "%2d", &day) == 1;
    date->year = WORD(yearRead ? year : 0);
    date->month = BYTE(monthRead ? month : 0);
    date->day = BYTE(dayRead ? day : 0);
    return yearRead && monthRead && dayRead;
}

int ParseFractionOrNumber(const char* text, float* value)
{
    char* end;
    const double number = std::strtod(text, &end);
    if (end == text)
        return 0;
    if (*end == '/') {
        char* denominatorEnd;
        const double denominator = std::strtod(end + 1, &denominatorEnd);
        if (denominatorEnd == end + 1 || denominator == 0)
            return 0;
        *value = float(number / denominator);
        return 1;
    }
    *value = float(number);
    return 1;
}
