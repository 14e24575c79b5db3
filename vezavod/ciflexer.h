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

    explicit CifLexer(std::string text) : m_text(std::move(text)) {}
    // The text and then the pieces that more(piece) gives until it answers false, so that a block
    // of any size is held a piece at a time. A piece may end anywhere, inside a line or a token:
    // what is read across its end is read as from the whole text.
    CifLexer(std::string text, std::function<bool(std::string&)> more)
        : m_text(std::move(text)), m_more(std::move(more))
    {
    }

    // The next item where a data name is expected.
    int ReadToken(std::string& name);
    // The next value.
    int ReadValue(std::string& value);
    // The lines ahead in the piece at hand that hold values, up to the next data name, "loop_",
    // "data_" or the piece's end: the rows of a loop whose rows take one line each, read without
    // moving, so that a reader can make room for them at once. Comments and blank lines are not
    // counted.
    size_t CountValueLines() const;
    // Moves to the end of the line (its CR or LF) or of the text.
    void SkipToLineEnd();
    // Whether a text field ran to the end of the text without its closing ';' line.
    bool TextFieldUnclosed() const { return m_textFieldUnclosed; }

private:
    // Whether text is left at m_pos, taking the next piece when the current one is read.
    bool More() { return m_pos < m_text.size() || Ahead(1); }
    // Whether count characters from m_pos on are at hand, taking pieces after the rest of the
    // current one until they are or the text ends.
    bool Ahead(size_t count);
    // Skips white space and comments; true when a line break was passed.
    bool SkipSpace();
    bool AtEnd() const { return m_pos >= m_text.size() || m_text[m_pos] == '\x1A'; }
    // Whether the text at m_pos begins with the prefix of five lower-case letters, in any case.
    bool WordStartsWith(const char* prefix);
    // The word from m_pos to the next white space, at most MaxWord characters kept.
    void ReadWord(std::string& word);
    int ReadQuoted(std::string& value);
    int ReadTextField(std::string& value, bool lineBreakBefore);
    // The line from m_pos without its line end, at most MaxLine characters and trimmed on the
    // right, with m_pos left where it is.
    std::string PeekLine();
    // Moves m_pos past the line end.
    void SkipLine();

    std::string m_text;
    size_t m_pos = 0;
    std::function<bool(std::string&)> m_more;
    std::string m_piece;  // the next piece, while the rest of the current one is kept before it
    bool m_textFieldUnclosed = false;
};
