// Any bytes as a CIF block's text, lexed whole and in pieces of the size the first byte gives
// (1 to 256 characters, so that pieces end inside lines, tokens, comments, quoted values, text
// fields and line ends): both give the same items and values, or the run stops.
#include "vezavod/ciflexer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The items and values as the block reader asks for them: a data name or a stray value, then the
// values that follow it.
std::vector<std::pair<int, std::string>> Lexed(CifLexer& lexer)
{
    std::vector<std::pair<int, std::string>> items;
    std::string text;
    for (;;) {
        const int token = lexer.ReadToken(text);
        items.emplace_back(token, token == CifLexer::Name ? text : std::string());
        if (token == CifLexer::End)
            break;
        if (token == CifLexer::Loop)
            continue;
        int result;
        while ((result = lexer.ReadValue(text)) == CifLexer::Value || result == CifLexer::Empty)
            items.emplace_back(result, text);
        items.emplace_back(result, std::string());
        if (result == CifLexer::End)
            break;
    }
    items.emplace_back(lexer.TextFieldUnclosed(), std::string());
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t pieceSize = size_t(data[0]) + 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CifLexer whole(text);
    size_t next = std::min(pieceSize, text.size());
    CifLexer pieces(text.substr(0, next), [&](std::string& piece) {
        piece = text.substr(next, pieceSize);
        next = std::min(next + pieceSize, text.size());
        return !piece.empty();
    });
    if (Lexed(whole) != Lexed(pieces))
        __builtin_trap();
    return 0;
}
