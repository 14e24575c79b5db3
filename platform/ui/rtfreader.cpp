/*
 * Turns RTF or plain text into rich text in a single pass. Read takes one character at a time and
 * keeps a stack of group states; backslashes go through ReadControl to ControlSymbol or
 * ControlWord, and the rest to Character, which sends it where the group's destination says. Fonts
 * and colours gather in tables that later control words refer to by number, and CurrentFormat
 * turns the group's state into a format index when text is added. The top state is used without a
 * check, so a group must be open whenever input is handled.
 */
#include "rtfreader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

const char* const DefaultRichFace = "Arial";

namespace {

enum class Destination { Text, Skip, FontTable, ColorTable };

// What a group carries: the character and paragraph formatting and where its text goes.
struct GroupState {
    // Its font member stays unused here; CurrentFormat fills it in on a copy from fontNumber.
    RichCharFormat format;
    int fontNumber = -1;  // the RTF font number; -1 for the document's default font
    std::vector<RichTabStop> tabs;
    bool decimalTab = false;  // the next \tx is a decimal stop
    Destination destination = Destination::Text;
};

// Destinations whose content is not text of the document.
constexpr std::array skippedDestinations = {
    "author",
    "bkmkend",
    "bkmkstart",
    "colorschememapping",
    "comment",
    "datastore",
    "doccomm",
    "filetbl",
    "fldinst",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footnote",
    "generator",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "info",
    "keywords",
    "latentstyles",
    "listoverridetable",
    "listtable",
    "nonshppict",
    "object",
    "operator",
    "pict",
    "pntext",
    "pntxta",
    "pntxtb",
    "revtbl",
    "rsidtbl",
    "shp",
    "stylesheet",
    "subject",
    "themedata",
    "title",
    "xmlnstbl",
};

class RtfReader {
public:
    RtfReader(std::string_view rtf, RichText& text, LONG limit) : m_in(rtf), m_text(text), m_limit(limit) {}

    void Read()
    {
        m_text.Clear();
        // The document is the outermost group; what follows its end is not read.
        do {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                // A nested group starts as a copy of the one around it, so its changes end with
                // it. The cached format index stays right, as the copy is equal.
                m_groups.push_back(m_groups.empty() ? GroupState{} : m_groups.back());
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                ReadControl();
                break;
            // Raw line breaks in RTF are layout of the source, not text.
            case '\r':
            case '\n':
                break;
            default:
                Character(c);
                break;
            }
        } while (m_pos < m_in.size() && !m_groups.empty());
        // Once the outermost group has closed there is no state left to ask, so its tabs come from
        // m_lastTabs; input that ends early still has an open group.
        m_text.SetLastParagraphTabs(m_groups.empty() ? m_lastTabs : State().tabs);
    }

private:
    GroupState& State() { return m_groups.back(); }

    void CloseGroup()
    {
        // The last entry of a font table may lack its ';', so what has been gathered is stored
        // before the group goes.
        if (State().destination == Destination::FontTable)
            CommitFont();
        m_lastTabs = State().tabs;
        m_groups.pop_back();
        // The enclosing group may be formatted differently, so the index has to be looked up
        // again.
        m_current.reset();
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void ReadControl()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        std::string word;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) {
            // Longer words are read to their end but cut at 32 letters, more than any word
            // compared with here, so a cut word matches none.
            if (word.size() < 32)
                word += m_in[m_pos];
            ++m_pos;
        }
        bool hasParameter = false;
        bool negative = false;
        long long parameter = 0;
        // A '-' counts as a sign just when a digit follows; otherwise it stays in the input as
        // text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            hasParameter = true;
            // Capping at 2^31 at each digit keeps a long row of digits from overflowing, yet
            // leaves room for -2^31; the clamp below brings a positive value down to 2^31 - 1.
            parameter = std::min(parameter * 10 + (m_in[m_pos] - '0'), 1LL << 31);
            ++m_pos;
        }
        // One space ends the control word and is not text, so "\b  x" yields a single space before
        // the x.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        const int value = int(std::clamp(negative ? -parameter : parameter, -(1LL << 31), (1LL << 31) - 1));
        ControlWord(word, hasParameter, value);
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            const auto hex = [](char h) {
                return h >= '0' && h <= '9'   ? h - '0'
                       : h >= 'a' && h <= 'f' ? h - 'a' + 10
                       : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                              : -1;
            };
            // \'e9 gives 14 * 16 + 9 = 233. If two hex digits do not follow, nothing more is
            // consumed and the next characters are read as usual.
            if (m_pos + 1 < m_in.size() && hex(m_in[m_pos]) >= 0 && hex(m_in[m_pos + 1]) >= 0) {
                Character(char(hex(m_in[m_pos]) * 16 + hex(m_in[m_pos + 1])));
                m_pos += 2;
            }
            break;
        }
        case '{':
        case '}':
        case '\\':
            Character(c);
            break;
        case '~':
            // The no-break space of Windows-1252; the layout breaks at ' ' alone, so lines do not
            // wrap here.
            Character('\xA0');
            break;
        case '_':
            Character('-');
            break;
        case '*':
            // An optional destination: ours are all known, so the group's content is skipped.
            State().destination = Destination::Skip;
            break;
        // A backslash before a line break means the same as \par.
        case '\r':
        case '\n':
            ControlWord("par", false, 0);
            break;
        default:
            break;
        }
    }

    void ControlWord(const std::string& word, bool hasParameter, int value)
    {
        GroupState& s = State();
        // A switch without a number turns on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParameter || value != 0;
        if (s.destination == Destination::Skip)
            return;
        if (s.destination == Destination::FontTable) {
            if (word == "f") {
                // A new number ends the entry before it, whose name must be stored under the old
                // number first.
                CommitFont();
                m_fontNumber = value;
            } else if (word == "fcharset") {
                m_fontCharSet = BYTE(value);
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            const BYTE component = BYTE(std::clamp(value, 0, 255));
            // A COLORREF holds red in its lowest byte, then green, then blue; each word replaces
            // its own byte and leaves the other two.
            if (word == "red")
                m_color = (m_color & ~0x0000FFu) | RGB(component, 0, 0);
            else if (word == "green")
                m_color = (m_color & ~0x00FF00u) | RGB(0, component, 0);
            else if (word == "blue")
                m_color = (m_color & ~0xFF0000u) | RGB(0, 0, component);
            return;
        }
        // Almost any word from here on may change the format. Dropping the index costs little,
        // since AddFormat returns the same one for an equal format.
        m_current.reset();
        if (word == "par") {
            if (Room())
                m_text.EndParagraph(s.tabs, CurrentFormat());
        } else if (word == "tab") {
            Character('\t');
        } else if (word == "pard") {
            // Character formatting is left alone; that is reset by \plain.
            s.tabs.clear();
            s.decimalTab = false;
        } else if (word == "plain") {
            s.format = RichCharFormat{};
            s.fontNumber = -1;
        } else if (word == "tx") {
            const RichTabStop stop{value, s.decimalTab};
            // Inserted in order, because the layout takes the first stop past its position.
            s.tabs.insert(std::upper_bound(s.tabs.begin(), s.tabs.end(), stop), stop);
            s.decimalTab = false;
        } else if (word == "tqdec") {
            s.decimalTab = true;
        } else if (word == "tqr" || word == "tqc") {
            // Right and centred stops are kept as plain ones.
            s.decimalTab = false;
        } else if (word == "b") {
            s.format.bold = on;
        } else if (word == "i") {
            s.format.italic = on;
        } else if (word == "ul") {
            s.format.underline = on;
        } else if (word == "ulnone") {
            s.format.underline = false;
        } else if (word == "sub") {
            s.format.offset = on ? -1 : 0;
        } else if (word == "super") {
            s.format.offset = on ? 1 : 0;
        } else if (word == "nosupersub") {
            s.format.offset = 0;
        } else if (word == "fs") {
            s.format.halfPoints = value > 0 ? std::min(value, 3276) : 24;
        } else if (word == "f") {
            s.fontNumber = value;
        } else if (word == "cf") {
            // Number 0 and numbers outside the table give colour 0, so the table has to come
            // before the text that uses it.
            s.format.color = value > 0 && size_t(value) < m_colors.size() ? m_colors[size_t(value)] : 0;
        } else if (word == "deff") {
            // Just noted here and looked up when text arrives, so it may precede the font table.
            m_defaultFont = value;
        } else if (word == "deftab") {
            // The layout divides by this distance, so zero and negative values are passed over.
            if (value > 0)
                m_text.SetDefaultTab(value);
        } else if (word == "fonttbl") {
            // Set on the current group's state, so the end of the group returns to the destination
            // outside.
            s.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
        } else if (std::find_if(skippedDestinations.begin(), skippedDestinations.end(),
                                [&](const char* d) { return word == d; }) != skippedDestinations.end()) {
            s.destination = Destination::Skip;
        }
    }

    void Character(char c)
    {
        GroupState& s = State();
        switch (s.destination) {
        case Destination::Text:
            // Control characters are dropped even when given as \'0d, so '\r' enters the text
            // through EndParagraph alone and the paragraph list stays in step.
            if ((static_cast<unsigned char>(c) >= 0x20 || c == '\t') && Room())
                m_text.Append(c, CurrentFormat());
            break;
        case Destination::FontTable:
            if (c == ';')
                CommitFont();
            else if (m_fontName.size() < 256)
                m_fontName += c;
            break;
        case Destination::ColorTable:
            // The usual empty first entry, a lone ';', stores colour 0 at number 0, so \cf1 is the
            // first colour spelled out.
            if (c == ';') {
                m_colors.push_back(m_color);
                m_color = 0;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    // A paragraph's '\r' counts as a character towards the limit too.
    bool Room() const { return m_text.Length() < m_limit; }

    void CommitFont()
    {
        const size_t first = m_fontName.find_first_not_of(' ');
        // A blank name stores nothing, so a call after ';' has already stored the entry does no
        // harm. A number defined again takes the later font.
        if (first != std::string::npos) {
            const size_t last = m_fontName.find_last_not_of(' ');
            m_fonts[m_fontNumber] = m_text.AddFont({m_fontName.substr(first, last - first + 1), m_fontCharSet});
        }
        m_fontName.clear();
        m_fontCharSet = 0;
    }

    // The format index of the group's formatting, made once for each change of it.
    std::uint32_t CurrentFormat()
    {
        if (m_current)
            return *m_current;
        const GroupState& s = State();
        RichCharFormat format = s.format;
        // The group's font is tried first, then the document's default, then the built-in face, so
        // text always gets a valid font index.
        auto font = m_fonts.find(s.fontNumber < 0 ? m_defaultFont : s.fontNumber);
        if (font == m_fonts.end())
            font = m_fonts.find(m_defaultFont);
        format.font = font != m_fonts.end() ? font->second : m_text.AddFont({DefaultRichFace, 0});
        m_current = m_text.AddFormat(format);
        return *m_current;
    }

    // A view: the caller's buffer must outlive the reader.
    std::string_view m_in;
    size_t m_pos = 0;
    RichText& m_text;
    LONG m_limit;
    std::vector<GroupState> m_groups;
    std::vector<RichTabStop> m_lastTabs;
    std::optional<std::uint32_t> m_current;
    int m_defaultFont = 0;
    std::map<int, int> m_fonts;  // RTF font number to font index
    int m_fontNumber = 0;
    BYTE m_fontCharSet = 0;
    std::string m_fontName;
    std::vector<COLORREF> m_colors;
    COLORREF m_color = 0;
};

}  // namespace

void ReadRtf(std::string_view rtf, RichText& text, LONG limit)
{
    // Input that passes starts with '{', so Read opens a group before anything asks for the
    // current state.
    if (rtf.substr(0, 5) != "{\\rtf") {
        ReadPlainText(rtf, text, limit);
        return;
    }
    RtfReader(rtf, text, limit).Read();
}

void ReadPlainText(std::string_view plain, RichText& text, LONG limit)
{
    text.Clear();
    RichCharFormat format;
    // Plain text takes 20 half-points, whereas RTF without \fs takes the 24 of RichCharFormat.
    format.halfPoints = DefaultRichHalfPoints;
    format.font = text.AddFont({DefaultRichFace, 0});
    const std::uint32_t f = text.AddFormat(format);
    for (size_t i = 0; i < plain.size() && text.Length() < limit; ++i) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one paragraph end, not two: the LF is stepped over here.
            if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n')
                ++i;
            text.EndParagraph({}, f);
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            text.Append(c, f);
        }
    }
}
