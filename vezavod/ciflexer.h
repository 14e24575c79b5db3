// CifLexer: the items and values of one CIF data block, read from its text in memory, whole or
// a piece at a time.
#pragma once

#include <functional>
#include <string>

class CifLexer {
public:
    // Results of the two readers.
    static constexpr int End = -1;  // end of the text, 0x1A, or the next "data_"
    static constexpr int Empty = 0;  // an empty value
    static constexpr int Name = 1;  // a data name (ReadToken) or a value (ReadValue)
    static constexpr int Value = 1;
    static constexpr int NameFollows = 2;  // a data name comes next (left unread)
    static constexpr int Stray = 3;  // a value where a data name was expected (left unread)
    static constexpr int Loop = 4;  // "loop_" (consumed by ReadToken, left by ReadValue)

    static constexpr size_t MaxValue = 65280;
    static constexpr size_t MaxWord = 65535;
    static constexpr size_t MaxLine = 4095;

    explicit CifLexer(std::string text, size_t start = 0) : m_text(std::move(text)), m_pos(start) {}
    // The text from start on and then the pieces that more(piece) gives until it answers false:
    // each piece whole lines ending in LF, so that a block of any size is held a piece at a time.
    CifLexer(std::string text, size_t start, std::function<bool(std::string&)> more)
        : m_text(std::move(text)), m_pos(start), m_more(std::move(more))
    {
    }

    // The next item where a data name is expected.
    int ReadToken(std::string& name);
    // The next value.
    int ReadValue(std::string& value);
    // The lines ahead that hold values, up to the next data name, "loop_", "data_" or the end:
    // the rows of a loop whose rows take one line each, read without moving, so that a reader
    // can make room for them at once. Comments and blank lines are not counted.
    size_t CountValueLines() const;
    // Whether a text field ran to the end of the text without its closing ';' line.
    bool TextFieldUnclosed() const { return m_textFieldUnclosed; }

private:
    // Whether text is left at m_pos, taking the next piece when the current one is read.
    bool More();
    // Skips white space and comments; true when a line break was passed.
    bool SkipSpace();
    bool AtEnd() const { return m_pos >= m_text.size() || m_text[m_pos] == '\x1A'; }
    // Whether the text at m_pos begins with the prefix of five lower-case letters, in any case.
    bool WordStartsWith(const char* prefix) const;
    // The word from m_pos to the next white space, at most MaxWord characters kept.
    void ReadWord(std::string& word);
    int ReadQuoted(std::string& value);
    int ReadTextField(std::string& value, bool lineBreakBefore);
    // The line from m_pos without its line end; m_pos moves past the line end.
    std::string ReadLine();

    std::string m_text;
    size_t m_pos;
    std::function<bool(std::string&)> m_more;
    bool m_textFieldUnclosed = false;
};
