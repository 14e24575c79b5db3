#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Writes value as printf's "%<width>.<precision>f" writes it in the C locale (the same digits,
// rounded alike, right-aligned in width columns) at out, which has room for fixed_room + width
// characters; returns the end of the text. The precision is at most 60: the largest double then
// takes 309 digits before the point and 62 more.
constexpr int fixed_room = 400;
char* put_fixed(char* out, double value, int precision, int width);

// A line of a report built from its fields and written with one call: the reports of a run write
// some hundred thousand numbers, and a formatted print of each costs several times its digits.
class text_line {
public:
    text_line& fixed(double value, int precision, int width);
    text_line& text(std::string_view text);
    // Writes the line and a line end, and starts the next one.
    void write(std::FILE* file);
    const std::string& contents() const { return line_; }

private:
    std::string line_;
};
