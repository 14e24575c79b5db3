#include "platform/wx/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Crossing {
    const char* ansi;
    const char* utf8;
};

TEST(CodePage, BytesAndCharactersCorrespond)
{
    const Crossing cases[] = {
        {"plain", "plain"},
        {"\xC5ngstr\xF6m", "\xC3\x85ngstr\xC3\xB6m"},  // Latin-1 half
        {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},  // the code page's own 0x80-0x9F
        {"2\xB0 \xB1 0.1", "2\xC2\xB0 \xC2\xB1 0.1"},
    };
    for (const Crossing& c : cases) {
        EXPECT_EQ(Utf8FromAnsi(c.ansi), c.utf8) << c.ansi;
        EXPECT_EQ(AnsiFromUtf8(c.utf8), CString(c.ansi)) << c.utf8;
    }
}

TEST(CodePage, EveryByteComesBackUnchanged)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const CString ansi{std::string_view(all)};
    EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(ansi)), ansi);
}

TEST(CodePage, WhatTheCodePageLacksBecomesAQuestionMark)
{
    const Crossing cases[] = {
        {"a?b",
         "a\xCE\xB1"
         "b"},  // Greek alpha
        {"?", "\xF0\x9F\x98\x80"},  // outside the basic plane
        {"?x", "\xC3x"},  // a sequence cut short
        {"??", "\xC0\x80"},  // an over-long zero
        {"?", "\xFF"},  // no UTF-8 at all
    };
    for (const Crossing& c : cases)
        EXPECT_EQ(AnsiFromUtf8(c.utf8), CString(c.ansi)) << c.utf8;
}

}  // namespace
