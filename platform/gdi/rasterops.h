// Ternary raster operations of the block transfers. Bits 16 to 23 of a code are the truth table
// of the result bit over (pattern, source, destination): the bit numbered 4 p + 2 s + d.
#pragma once

#include "platform/core/types.h"

#include <cstdint>

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// The pixel value the operation makes from pattern, source and destination values.
constexpr std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination)
{
    const unsigned table = (rop >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (table & (1u << i))
            result |=
                ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? destination : ~destination);
    return result;
}

// Whether the operation reads the source (its result changes with s) or the pattern.
constexpr bool RopUsesSource(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xFF;
    return ((table >> 2) ^ table) & 0x33;
}
constexpr bool RopUsesPattern(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xFF;
    return ((table >> 4) ^ table) & 0x0F;
}
