/*
 * Splits CIF text into data names, loop marks and values by moving one position through a buffer
 * that can be refilled. Reading goes through More and Ahead, which fetch the next piece when the
 * current one runs short, so the scanners work across piece borders. ReadToken and ReadValue first
 * skip blanks and comments, then decide by the next character which reader takes over; items they
 * do not consume stay for the next call.
 */
#include "ciflexer.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <strings.h>

namespace {

// The C locale's white space, whatever locale the program runs in.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void TrimRight(std::string& text)
{
    while (!text.empty() && IsSpace(text.back()))
        text.pop_back();
}

}  // namespace

bool CifLexer::Ahead(size_t count)
{
    while (m_text.size() - m_pos < count && m_more) {
        if (!m_more(m_piece)) {
            // Once the source has reported its end it is not asked again.
            m_more = nullptr;
            break;
        }
        // The rest of the current piece stays before the next one.
        m_text.erase(0, m_pos);
        m_pos = 0;
        if (m_text.empty())
            m_text.swap(m_piece);
        else
            m_text += m_piece;
    }
    return m_text.size() - m_pos >= count;
}

void CifLexer::SkipToLineEnd()
{
    while (More()) {
        const size_t end = m_text.find_first_of("\r\n", m_pos);
        // Without a line end in the rest of this piece the position goes to its end, and More
        // fetches the next piece to go on searching.
        m_pos = std::min(end, m_text.size());
        if (end != std::string::npos)
            return;
    }
}

bool CifLexer::SkipSpace()
{
    bool lineBreak = false;
    while (More()) {
        const char c = m_text[m_pos];
        if (c == '#') {
            SkipToLineEnd();
        } else if (IsSpace(c)) {
            lineBreak = lineBreak || c == '\n' || c == '\r';
            ++m_pos;
        } else {
            break;
        }
    }
    return lineBreak;
}

bool CifLexer::WordStartsWith(const char* prefix)
{
    // The first letter is compared before Ahead is asked for five characters, so a word with
    // another first letter costs no fetch. The caller makes sure that a character is left.
    return std::tolower(static_cast<unsigned char>(m_text[m_pos])) == prefix[0] && Ahead(5) &&
           strncasecmp(m_text.c_str() + m_pos, prefix, 5) == 0;
}

void CifLexer::ReadWord(std::string& word)
{
    word.clear();
    while (More()) {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        // A word longer than MaxWord is cut but still read to its end, so that its tail is not
        // taken for the next value.
        word.append(m_text, start, std::min(m_pos - start, MaxWord - word.size()));
        if (m_pos < m_text.size())
            return;
    }
}

size_t CifLexer::CountValueLines() const
{
    size_t lines = 0;
    size_t pos = m_pos;
    while (pos < m_text.size()) {
        while (pos < m_text.size() && (m_text[pos] == ' ' || m_text[pos] == '\t'))
            ++pos;
        size_t end = pos;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        if (pos < end && m_text[pos] != '#') {
            if (m_text[pos] == '_' || m_text[pos] == '\x1A' ||
                (end - pos >= 5 &&
                 (strncasecmp(&m_text[pos], "loop_", 5) == 0 || strncasecmp(&m_text[pos], "data_", 5) == 0)))
                break;
            ++lines;
        }
        pos = end + 1;
    }
    return lines;
}

int CifLexer::ReadToken(std::string& name)
{
    SkipSpace();
    if (AtEnd() || WordStartsWith("data_"))
        return End;
    if (WordStartsWith("loop_")) {
        while (More() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        return Loop;
    }
    if (m_text[m_pos] != '_')
        return Stray;
    ReadWord(name);
    return Name;
}

int CifLexer::ReadValue(std::string& value)
{
    value.clear();
    const bool lineBreak = SkipSpace();
    if (AtEnd())
        return End;
    const char c = m_text[m_pos];
    if (c == '_')
        return NameFollows;
    if (c == '\'' || c == '"')
        return ReadQuoted(value);
    if (c == ';')
        return ReadTextField(value, lineBreak);
    if (WordStartsWith("loop_"))
        return Loop;
    if (WordStartsWith("data_"))
        return End;
    ReadWord(value);
    return Value;
}

int CifLexer::ReadQuoted(std::string& value)
{
    const char quote = m_text[m_pos++];
    while (More()) {
        const char c = m_text[m_pos++];
        // A quote closes the value only before white space or the end: 'O'Brien' gives O'Brien.
        if (c == quote && (!More() || m_text[m_pos] == '\0' || IsSpace(m_text[m_pos])))
            break;
        if (value.size() < MaxValue)
            value += c;
    }
    TrimRight(value);
    return value.empty() ? Empty : Value;
}

std::string CifLexer::PeekLine()
{
    Ahead(MaxLine);
    std::string_view head(m_text.data() + m_pos, std::min(m_text.size() - m_pos, MaxLine));
    head = head.substr(0, head.find_first_of("\r\n"));
    std::string line(head);
    TrimRight(line);
    return line;
}

void CifLexer::SkipLine()
{
    SkipToLineEnd();
    // CR LF counts as one line break.
    if (More() && m_text[m_pos] == '\r')
        ++m_pos;
    if (More() && m_text[m_pos] == '\n')
        ++m_pos;
}

int CifLexer::ReadTextField(std::string& value, bool lineBreakBefore)
{
    ++m_pos;  // the ';'
    bool previousEndedWithSemicolon = false;
    if (More() && (m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
        SkipLine();
        previousEndedWithSemicolon = true;
    }
    bool full = false;
    bool closed = false;
    // Each line is looked at where it begins and read past unless what follows begins there.
    while (More()) {
        const std::string line = PeekLine();
        closed = true;
        if (line == ";") {
            SkipLine();
            break;
        }
        // A ; followed by a blank and more text closes the field, and the text after it is left as
        // the next value: for "; 1.5" the 1.5 comes next.
        if (line.size() >= 3 && line[0] == ';' && IsSpace(line[1])) {
            while (More() && (m_text[m_pos] == ';' || m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
                ++m_pos;
            break;
        }
        // Ends a field that lacks its closing line: after a line ending in ; a loop_ or data_
        // begins something new. A data name does so only when the opening ; did not stand at the
        // start of a line.
        if (previousEndedWithSemicolon && (line.starts_with("loop_") || line.starts_with("data_") ||
                                           (!lineBreakBefore && line.size() >= 2 && line[0] == '_' &&
                                            std::islower(static_cast<unsigned char>(line[1])))))
            break;
        SkipLine();
        closed = false;
        previousEndedWithSemicolon = !line.empty() && line.back() == ';';
        if (full || (line.empty() && value.empty()))
            continue;
        // The two extra characters are the line break. The first line that would pass MaxValue is
        // dropped and the rest only read past, so the value keeps whole lines.
        if (value.size() + line.size() + 2 > MaxValue) {
            value += "\r\n";
            full = true;
            continue;
        }
        value += line;
        value += "\r\n";
    }
    m_textFieldUnclosed = m_textFieldUnclosed || !closed;
    return value.empty() ? Empty : Value;
}
