/*
 * Reads a structure entry from fixed-column cards into the converter object and writes one out in
 * the same layout. A card has its number in front and its data from column 8 on. The reader walks
 * the lines with a single index, which the case for the current card type, or the helper it calls,
 * moves past what it used; the centring and the space group code wait until the walk is over, as
 * they draw on several cards. The writer collects its cards in one string and hands it to the
 * output file at the end. Both directions share field widths and -1 for a value not given, so they
 * must change together.
 */
#include "centrings.h"
#include "convert.h"
#include "elementtable.h"
#include "numerictext.h"
#include "spacegroupcode.h"
#include "symmetryoperations.h"
#include "textfields.h"
#include "vezavoder.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Columns count from 0 and column 0 stays blank, so the card number starts at column 1.
constexpr size_t DataColumn = 8;
constexpr size_t TitleCardWidth = 72;
// The limit holds for reading and writing alike. 48 is the order of the largest crystallographic
// point group, so the operators of a space group fit once its centrings are left to the lattice
// code.
constexpr int MaxCardOperators = 48;

// Centring types of the lattice codes 0..8 of the operator card.
constexpr int CentringOfLatticeCode[9] = {1, 2, 3, 4, 5, 6, 1, 7, 8};

// The integer in a field of a few columns; false when the field holds none.
bool FieldInteger(std::string_view field, int& value)
{
    // The copy gives strtol the terminated string that a view into a line does not have. Text
    // after the digits is ignored, so "12ab" reads as 12.
    const std::string text(TrimView(field));
    char* end;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    // Clamping comes before the cast, so a number too long for an int ends at 99999 or -99999.
    // When nothing is read, value keeps what the caller had in it.
    value = int(std::clamp(read, -99999L, 99999L));
    return true;
}

// The card type (columns 1-2), its third digit (column 3) and its fourth digit (columns 4-5);
// -1 for a part that reads no number.
void ParseCardNumber(std::string_view line, int& type, int& third, int& fourth)
{
    // " 1210   " gives type 12, third digit 1 and fourth digit 0; "  800   " gives type 8, because
    // the blank in front of the 8 is trimmed. A blank line gives -1 three times, which the
    // reader's switch passes over.
    type = third = fourth = -1;
    if (!FieldInteger(Columns(line, 1, 2), type))
        type = -1;
    if (!FieldInteger(Columns(line, 3, 1), third))
        third = -1;
    if (!FieldInteger(Columns(line, 4, 2), fourth))
        fourth = -1;
}

// The number of the non-blank characters of a field; -999 when they hold none.
float FieldNumber(std::string_view field)
{
    std::string text;
    // Blanks inside the number go too, so "- 0.25" reads as -0.25, where strtof alone would find
    // no number after the sign.
    for (const char c : field)
        if (c != ' ' && c != '\t')
            text += c;
    char* end;
    const float value = std::strtof(text.c_str(), &end);
    return end == text.c_str() ? Unset : value;
}

// A measured quantity: -1 stands for a value not given, as the writer writes it.
float Measured(std::string_view field)
{
    const float value = FieldNumber(field);
    // This suits only fields in which -1 cannot be a real value. Charges and matrix elements go
    // through FieldNumber instead, and the writer moves coordinates away from -1 with
    // CoordinateField.
    return value == -1.0f ? Unset : value;
}

// Consecutive fields of the given widths from the data's column start into values, each read as
// a measured quantity.
template <size_t N>
void ParseFixedFields(std::string_view data, size_t start, const int (&widths)[N], float* values)
{
    // The start moves on by each width, so a wrong width shifts the fields behind it as well:
    // widths 9, 8, 9 from column 0 put the third field at column 17. The caller's array must have
    // room for N values.
    for (size_t k = 0; k < N; ++k) {
        values[k] = Measured(Columns(data, start, size_t(widths[k])));
        start += size_t(widths[k]);
    }
}

// A line split into its number and its data. The data is a view into the line, so a Card must not
// outlive the text it was cut from.
struct Card {
    int type;
    int third;
    int fourth;
    std::string_view data;
};

Card CardOf(std::string_view line)
{
    Card card;
    ParseCardNumber(line, card.type, card.third, card.fourth);
    card.data = Columns(line, DataColumn);
    return card;
}

// The data of the consecutive cards of one type from line i on; i moves past them.
std::vector<std::string_view> TakeGroup(const std::vector<std::string_view>& lines, size_t& i, int type)
{
    // Only the type is compared; the fourth digit, which counts the cards still to come, is not
    // relied on. Called on a card of the given type, this moves i by at least one line.
    std::vector<std::string_view> group;
    while (i < lines.size() && CardOf(lines[i]).type == type)
        group.push_back(CardOf(lines[i++]).data);
    return group;
}

// The callers choose the separator by what a card break means: nothing where a long text was
// merely cut, "; " between authors, a line end between remark lines.
std::string Join(const std::vector<std::string_view>& parts, const char* separator)
{
    std::string text;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            text += separator;
        text += parts[k];
    }
    return text;
}

// The next word of at most width characters after any blanks; empty when none is left.
std::string_view NextWord(std::string_view& rest, size_t width)
{
    // The caller's view is shortened from the front, so calls in a row return the words in order.
    // The width ends a word as a blank does, which parts fields that touch: widths 2 and 5 split
    // "65ACBCA" into "65" and "ACBCA".
    rest = TrimLeftView(rest);
    size_t length = 0;
    while (length < rest.size() && length < width && rest[length] != ' ' && rest[length] != '\t')
        ++length;
    const std::string_view word = rest.substr(0, length);
    rest.remove_prefix(length);
    return word;
}

// An empty text has to be refused explicitly, since all_of is true for an empty range.
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three pieces get the fourth digits 2, 1 and 0. The count has a single column, so with more than
// ten pieces the first ones all carry 9.
void AppendTitlePieces(std::string& out, int type, const std::vector<std::string>& pieces)
{
    for (size_t k = 0; k < pieces.size(); ++k)
        AppendFormat(out, " %2d0%d   %-72s\n", type, int(std::min<size_t>(pieces.size() - 1 - k, 9)),
                     pieces[k].c_str());
}

// The pieces of 72 characters of a text.
void CutIntoPieces(std::vector<std::string>& pieces, std::string_view text)
{
    for (size_t at = 0; at < text.size(); at += TitleCardWidth)
        pieces.emplace_back(text.substr(at, TitleCardWidth));
}

// A text as cards of 72 characters, cut to 255 characters; the fourth digit of each card counts
// the cards that still follow, so the last carries 0. An empty text writes nothing.
void WriteCrystinTitleCards(std::string& out, int type, const CString& text)
{
    std::vector<std::string> pieces;
    CutIntoPieces(pieces, std::string_view(OneLine(text.str())).substr(0, 255));
    AppendTitlePieces(out, type, pieces);
}

// The remark text: each of its lines as cards of its own, which the reader joins with line ends.
void WriteCrystinRemarkCards(std::string& out, const CString& text)
{
    std::vector<std::string> pieces;
    // An empty line is replaced by one blank, because CutIntoPieces makes no piece of an empty
    // text and the line would vanish from the remark.
    for (std::string_view line : SplitLines(std::string_view(text.str()).substr(0, 255)))
        CutIntoPieces(pieces, line.empty() ? std::string_view(" ") : line);
    AppendTitlePieces(out, 16, pieces);
}

// -1 for a value not set, as the format writes it.
double OrMinusOne(float value)
{
    return value == Unset ? -1.0 : double(value);
}

// A value in a fixed field of a card.
struct CardField {
    double value;
    int width;
    int decimals;
};

// A fractional coordinate in its field of 8 columns, -1 for none: a coordinate that the field would
// show as -1 (-1 itself, or -0.999999) is written as the same place one cell on, near 0.
CardField CoordinateField(float value)
{
    if (value == Unset)
        return {-1.0, 8, 5};
    // The test is made on the formatted text, since rounding to 5 decimals decides what the reader
    // sees: -0.999999 is shown as -1.00000, which Measured would turn into Unset.
    const bool readsAsNone = std::strtod(FixedField(value, 8, 5).c_str(), nullptr) == -1.0;
    return {readsAsNone ? double(value) + 1.0 : double(value), 8, 5};
}

// The fields one after the other, each fitted to its width so that the columns stay in place.
void AppendCardFields(std::string& out, std::initializer_list<CardField> fields)
{
    for (const CardField& field : fields)
        out += FixedField(field.value, field.width, field.decimals);
}

// A 1200 card and the 1210 card after it as a site.
void ReadSiteCards(CVezavoder& v, const std::vector<std::string_view>& lines, size_t& i)
{
    const std::string_view data = CardOf(lines[i++]).data;
    tagPARM parm;
    InitParm(parm);
    // In the data the label takes columns 0-4, the charge 5-10, the multiplicity 11-13 and the
    // Wyckoff letter 14; from 15 on each coordinate is followed by its s.u., 8 columns apiece.
    const std::string_view label = Columns(data, 0, 5);
    CopyField(parm.label, sizeof parm.label, label);
    // -9 is the charge the writer gives a site without one.
    const float charge = FieldNumber(Columns(data, 5, 6));
    // FieldNumber and not Measured reads the charge, so that an ion of charge -1 keeps it.
    parm.charge = charge == -9.0f ? Unset : charge;
    const float multiplicity = FieldNumber(Columns(data, 11, 3));
    // 255 stands for an unknown multiplicity. The writer puts 0 for anything above 192, so an
    // unknown one goes out as 0 and comes back here as 255.
    parm.multiplicity = multiplicity >= 1 ? BYTE(std::min(multiplicity, 255.0f)) : 255;
    // A failed lookup may be negative and is raised to 0 before the cast, which would otherwise
    // wrap it to a high element number.
    parm.element = BYTE(std::max(LookupElementSymbol(std::string(label).c_str()), 0));
    if (data.size() > 14)
        parm.wyckoff = char(std::toupper(static_cast<unsigned char>(data[14])));
    float position[6];
    ParseFixedFields(data, 15, {8, 8, 8, 8, 8, 8}, position);
    parm.x = position[0];
    parm.sx = position[1];
    parm.y = position[2];
    parm.sy = position[3];
    parm.z = position[4];
    parm.sz = position[5];
    // The flag needs all three coordinates to be missing; a site with just one or two of them gone
    // does not get it.
    if (parm.x == Unset && parm.y == Unset && parm.z == Unset)
        parm.flags = 2;

    std::string_view fullLabel;
    // The second card counts only directly after the first and with third digit 1. Without it the
    // site is still added, with the values InitParm gave the remaining members.
    if (i < lines.size() && CardOf(lines[i]).type == 12 && CardOf(lines[i]).third == 1) {
        const std::string_view more = CardOf(lines[i++]).data;
        if (more.size() > 43) {
            fullLabel = TrimRightView(Columns(more, 43));
            if (!fullLabel.empty())
                CopyField(parm.label, sizeof parm.label, fullLabel);
        }
        float values[4];
        ParseFixedFields(more, 1, {11, 9, 7, 8}, values);
        // A positive value can only come from column 1 or later, so more[0] exists when the kind
        // is looked up. Kinds 4 and 5 are the U and B that WriteCrystin writes for the same
        // numbers; any other letter becomes 11.
        if (values[0] > 0) {
            parm.isotropic = values[0];
            parm.isotropicEsd = values[1];
            parm.displacementKind = more[0] == 'B' ? 5 : more[0] == 'U' ? 4 : 11;
        }
        parm.occupancy = values[2];
        parm.occupancyEsd = values[3];
        // The number of hydrogens is the single digit behind the kind letter and the four fields:
        // 1 + 11 + 9 + 7 + 8 = 36.
        if (more.size() > 36 && more[36] >= '0' && more[36] <= '9')
            parm.hydrogens = static_cast<signed char>(more[36] - '0');
    }
    const INT_PTR index = v.m_aParms.Add(parm);
    // A label of more than 7 characters is also kept whole, tied to its site by the index that Add
    // returned.
    if (fullLabel.size() > 7)
        v.m_aLongLabels.Add(tagTEXTCHUNK{CString(fullLabel), 295, LONG(index)});
}

// A pair of anisotropic cards for the site with the first card's label; a pair for no site is
// passed over.
void ReadAnisoCards(CVezavoder& v, const std::vector<std::string_view>& lines, size_t& i)
{
    // Both cards are taken before the site is looked up, so i moves on even when the label matches
    // nothing.
    const Card first = CardOf(lines[i++]);
    const bool second = i < lines.size() && CardOf(lines[i]).type == first.type && CardOf(lines[i]).third == 1;
    const std::string_view secondData = second ? CardOf(lines[i++]).data : std::string_view();
    const std::string label(Columns(first.data, 0, 5));
    INT_PTR site = -1;
    // The first site with the label wins. Only sites already read can be found, so the type 12
    // cards have to stand before these.
    for (INT_PTR k = 0; k < v.m_aParms.GetSize() && site < 0; ++k)
        if (label == v.m_aParms[k].label)
            site = k;
    if (site < 0)
        return;
    // This replaces the kind that the site's own 1210 card set. WriteCrystin maps 3, 2 and 1 back
    // to the types 13, 14 and 15.
    v.m_aParms[site].displacementKind = BYTE(first.type == 13 ? 3 : first.type == 14 ? 2 : 1);
    tagTHERM therm;
    therm.parm = LONG(site);
    float values[12];
    ParseFixedFields(first.data, 5, {11, 9, 11, 9, 11, 9}, values);
    ParseFixedFields(secondData, 0, {11, 9, 11, 9, 11, 9}, values + 6);
    // Values and their s.u. alternate on the cards: the first card holds pairs 0-2, the second
    // pairs 3-5.
    for (int k = 0; k < 6; ++k) {
        therm.values[k] = values[2 * k];
        therm.esds[k] = values[2 * k + 1];
    }
    v.m_aTherms.Add(therm);
}

// The operator cards of a group no code names: the lattice code whose centrings the operations
// hold, and each of their cosets under those centrings once.
void AppendOperatorCards(std::string& out, const SymmetryOperations& operations)
{
    using Operation = SymmetryOperations::Operation;
    const float identity[1][12] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    const std::vector<Operation> centrings = operations.CentringTranslations();
    int lattice = 0;
    // A single centring translation means a primitive lattice: code 0 stays and the search below
    // does not run.
    std::vector<Operation> translations = centrings.size() == 1 ? centrings : std::vector<Operation>{};
    for (int code = 1; code <= 8 && translations.empty(); ++code) {
        float vectors[MaxCentringTranslations][3];
        const int count = CentringTranslations(CentringOfLatticeCode[code], vectors);
        // Building the operations from the identity and a code's vectors gives its translations in
        // the same form as centrings, so the two lists can be compared element by element.
        const std::vector<Operation> made = SymmetryOperations(identity, 1, vectors, count).Operations();
        // Code 6 shares centring type 1 with code 0 and is left to the reader only.
        if (code != 6 && made == centrings) {
            lattice = code;
            translations = made;
        }
    }
    // Centrings of no lattice code are written as operators of their own.
    if (translations.empty())
        translations = {Operation{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    std::vector<Operation> written;
    for (const Operation& op : operations.Operations()) {
        bool covered = false;
        // An operation is covered when a translation times an operator already written gives it.
        // For a body-centred group of 16 operations this leaves 8 cards, the other 8 following
        // from the lattice code.
        for (const Operation& w : written)
            for (const Operation& t : translations)
                covered = covered || SymmetryOperations::Product(t, w) == op;
        if (covered || int(written.size()) >= MaxCardOperators)
            continue;
        written.push_back(op);
        // The matrix has rows of four with the translation last, while a card puts the translation
        // first; the indices below swap them, as the reader does.
        float m[12];
        SymmetryOperations::ToMatrix(op, m);
        AppendFormat(out, " 2400   %2d", lattice);
        for (int r = 0; r < 3; ++r)
            AppendFormat(out, "%8.4f%4d%4d%4d", double(m[4 * r + 3]), int(m[4 * r]), int(m[4 * r + 1]),
                         int(m[4 * r + 2]));
        out += "\n";
    }
}

}  // namespace

// Returns 1 for an entry it has read and ConvertSyntaxError when the text does not open with a
// 0000 card; one empty line before that card is allowed.
int CVezavoder::ReadCrystin(std::string_view text)
{
    m_nDatabase = 1;
    const std::vector<std::string_view> lines = SplitLines(text);
    size_t i = 0;
    if (!lines.empty() && lines[0].empty())
        ++i;
    if (i >= lines.size() || Columns(lines[i], 1, 4) != "0000")
        return ConvertSyntaxError;

    bool codeFromNumber = false;
    bool operatorCards = false;
    int latticeCode = -1;
    // Each case has to move i forward, by itself or through TakeGroup or a Read helper, or the
    // loop would not end. Cards of unknown type are stepped over one at a time.
    while (i < lines.size()) {
        const Card card = CardOf(lines[i]);
        const std::string_view data = card.data;
        if (card.type == 99)
            break;
        switch (card.type) {
        case 0: {
            // The writer pads the code to 6 columns but does not cut it, so a letter or digit in
            // column 6 means a longer code, which is then read as a word of up to 12 characters.
            if (data.size() > 6 && std::isalnum(static_cast<unsigned char>(data[6]))) {
                std::string_view rest = data;
                CopyField(m_szRefCode, sizeof m_szRefCode, NextWord(rest, 12));
            } else {
                CopyField(m_szRefCode, sizeof m_szRefCode, Columns(data, 0, 6));
                // The '*' is only noted here, since the symbol and the number needed for the
                // lookup come on later cards.
                codeFromNumber = data.size() > 6 && data[6] == '*';
            }
            ++i;
            break;
        }
        case 1:
            m_strNameCommon = TrimRightView(Join(TakeGroup(lines, i, 1), ""));
            break;
        case 2:
            // A type 2 card replaces the code taken from the 0000 card, and may be longer.
            CopyField(m_szRefCode, sizeof m_szRefCode, Join(TakeGroup(lines, i, 2), "").substr(0, 15));
            break;
        case 3:
            m_strMineralName = TrimView(Join(TakeGroup(lines, i, 3), ""));
            break;
        case 4:
            m_strFormulaStructural = TrimView(Join(TakeGroup(lines, i, 4), " = "));
            break;
        case 5:
            m_strPublTitle = TrimView(Join(TakeGroup(lines, i, 5), ""));
            break;
        case 6: {
            std::string_view rest = data;
            const std::string_view year = NextWord(rest, 2);
            if (AllDigits(year))
                std::snprintf(m_szYear, JournalFieldSize, "%d",
                              ExpandTwoDigitYear(std::atoi(std::string(year).c_str())));
            char* fields[] = {m_szCoden, m_szVolume, m_szFirstPage, m_szLastPage};
            const size_t widths[] = {5, 4, 5, 5};
            // The fields are filled in order up to the first one missing; those after it keep what
            // they held.
            for (size_t k = 0; k < 4; ++k) {
                const std::string_view word = NextWord(rest, widths[k]);
                if (word.empty())
                    break;
                CopyField(fields[k], JournalFieldSize, word);
            }
            ++i;
            break;
        }
        case 7: {
            std::string authors = Join(TakeGroup(lines, i, 7), "; ");
            // An '=' with no blank on either side stands for a blank, so "SMITH=J.R." becomes
            // "SMITH J.R."; one next to a blank or at an end of the text stays.
            for (size_t k = 1; k + 1 < authors.size(); ++k)
                if (authors[k] == '=' && authors[k - 1] != ' ' && authors[k + 1] != ' ')
                    authors[k] = ' ';
            m_strAuthors = TrimView(authors);
            break;
        }
        case 8: {
            float cell[8];
            // Values and s.u. alternate on the card, but m_cell holds the six constants first and
            // their s.u. six places on. This card brings a, b, c and alpha; the next brings beta
            // and gamma.
            ParseFixedFields(data, 0, {9, 8, 9, 8, 9, 8, 7, 8}, cell);
            for (int k = 0; k < 4; ++k) {
                m_cell[k] = cell[2 * k];
                m_cell[6 + k] = cell[2 * k + 1];
            }
            ++i;
            // The second cell card is recognised by its type alone, directly after the first. Its
            // seventh field, 8 columns wide, is read only to reach the volume behind it.
            if (i < lines.size() && CardOf(lines[i]).type == 8) {
                float more[8];
                ParseFixedFields(CardOf(lines[i]).data, 0, {7, 8, 7, 8, 3, 6, 8, 11}, more);
                m_cell[4] = more[0];
                m_cell[10] = more[1];
                m_cell[5] = more[2];
                m_cell[11] = more[3];
                m_crystalData.Z = more[4] > 0 ? LONG(std::min(more[4], 1e6f)) : 0;
                m_crystalData.measuredDensity = more[5];
                m_crystalData.volume = more[7];
                m_crystalData.volumeEsd = Unset;
                ++i;
            }
            break;
        }
        case 9:
            // The whole card: a full symbol (P 21/n 21/m 21/a) is longer than 15 columns.
            m_strHmSymbol = TrimView(data);
            ++i;
            break;
        case 12:
            // Third digit 0 opens a site. A continuation card met here has no first card before it
            // and is skipped.
            if (card.third == 0)
                ReadSiteCards(*this, lines, i);
            else
                ++i;
            break;
        case 13:
        case 14:
        case 15:
            if (card.third == 0)
                ReadAnisoCards(*this, lines, i);
            else
                ++i;
            break;
        case 16: {
            std::vector<std::string_view> remark = TakeGroup(lines, i, 16);
            for (std::string_view& line : remark)
                line = TrimRightView(line);
            m_strPublComment = Join(remark, "\r\n").c_str();
            break;
        }
        case 18:
            m_crystalData.rAll = FieldNumber(Columns(data, 0, 9));
            ++i;
            break;
        case 24:
            for (; i < lines.size() && CardOf(lines[i]).type == 24; ++i) {
                // Operators beyond the limit are passed over but still consumed, so the loop gets
                // to the end of the group.
                if (m_nOperators >= MaxCardOperators)
                    continue;
                const std::string_view op = CardOf(lines[i]).data;
                float* matrix = m_aOperators[m_nOperators++];
                for (size_t r = 0; r < 3; ++r) {
                    // Each matrix row takes 20 columns after the 2 of the lattice code, 8 for the
                    // translation and 3 x 4 for the elements: the rows start at 2, 22 and 42, and
                    // the group number follows at 62.
                    const size_t at = 2 + 20 * r;
                    const float translation = FieldNumber(Columns(op, at, 8));
                    matrix[4 * r + 3] = translation == Unset ? 0.0f : translation;
                    for (size_t k = 0; k < 3; ++k) {
                        // FieldNumber is used because -1 is an ordinary matrix element, which
                        // Measured would discard. A blank element counts as 0.
                        const float element = FieldNumber(Columns(op, at + 8 + 4 * k, 4));
                        matrix[4 * r + k] = element == Unset ? 0.0f : element;
                    }
                }
                int number;
                if (FieldInteger(Columns(op, 62, 3), number))
                    m_nSpaceGroupNumber = number;
                if (!FieldInteger(Columns(op, 0, 2), latticeCode))
                    latticeCode = -1;
                operatorCards = true;
            }
            break;
        default:
            ++i;
            break;
        }
    }
    if (operatorCards) {
        // The range check keeps a missing or unknown lattice code from indexing the table. The
        // code comes from the last operator card stored.
        m_nCentringType = latticeCode >= 0 && latticeCode <= 8 ? CentringOfLatticeCode[latticeCode] : -1;
        SetCentringVectors(m_nCentringType);
    }
    if (codeFromNumber)
        m_nSpaceGroupCode = SpaceGroupCodeFromNumber(m_strHmSymbol.GetString(), m_nSpaceGroupNumber);
    return 1;
}

// Writes the entry with sites before their anisotropic cards, as the reader needs them. The object
// is not left untouched: an empty space group symbol may be filled in on the way.
int CVezavoder::WriteCrystin(int index)
{
    std::string out;
    const std::string code(m_szRefCode, strnlen(m_szRefCode, sizeof m_szRefCode));
    AppendFormat(out, " 0000   %6s %6d\n", code.c_str(), index + 1);
    if (!m_strNameCommon.IsEmpty())
        WriteCrystinTitleCards(out, 1, m_strNameCommon);
    // ReadCrystin sets m_nDatabase to 1, so an entry that came from this format gets no separate
    // code card.
    if (!code.empty() && m_nDatabase != 1)
        AppendFormat(out, "  200   %s\n", code.c_str());
    const struct {
        int type;
        const CString& text;
    } titles[] = {{3, m_strMineralName}, {4, m_strFormulaStructural}, {5, m_strPublTitle}};
    for (const auto& title : titles)
        if (!title.text.IsEmpty())
            WriteCrystinTitleCards(out, title.type, title.text);
    if (m_szCoden[0]) {
        // Only the last two digits of the year fit the field: "1998" is written as 98.
        const std::string year(m_szYear, strnlen(m_szYear, JournalFieldSize));
        AppendFormat(out, "  600   %2s%-5.5s%7.7s%7.7s%7.7s\n",
                     year.substr(year.size() >= 2 ? year.size() - 2 : 0).c_str(), m_szCoden, m_szVolume, m_szFirstPage,
                     m_szLastPage);
    }
    if (!m_strAuthors.IsEmpty()) {
        const std::string authors = OneLine(std::string_view(m_strAuthors.str()).substr(0, 1023));
        size_t start = 0;
        // Each author between semicolons gets a card. Without a further ';' end is the text's
        // length and start passes it, which ends the loop; the empty piece after a final ';' is
        // skipped.
        while (start <= authors.size()) {
            const size_t end = std::min(authors.find(';', start), authors.size());
            const std::string_view author = TrimLeftView(std::string_view(authors).substr(start, end - start));
            if (!author.empty())
                AppendFormat(out, "  700   %.*s\n", int(author.size()), author.data());
            start = end + 1;
        }
    }
    if (m_cell[0] != Unset) {
        const float* c = m_cell;
        out += "  800   ";
        AppendCardFields(out, {{OrMinusOne(c[0]), 9, 5},
                               {OrMinusOne(c[6]), 8, 5},
                               {OrMinusOne(c[1]), 9, 5},
                               {OrMinusOne(c[7]), 8, 5},
                               {OrMinusOne(c[2]), 9, 5},
                               {OrMinusOne(c[8]), 8, 5},
                               {OrMinusOne(c[3]), 7, 3},
                               {OrMinusOne(c[9]), 8, 3}});
        out += "\n  810   ";
        // Z is capped at 999 to fit its 3 columns, and the fixed -1 fills the field the reader
        // passes over.
        AppendCardFields(out, {{OrMinusOne(c[4]), 7, 3},
                               {OrMinusOne(c[10]), 8, 3},
                               {OrMinusOne(c[5]), 7, 3},
                               {OrMinusOne(c[11]), 8, 3},
                               {m_crystalData.Z > 0 ? double(std::min(m_crystalData.Z, LONG(999))) : -1.0, 3, 0},
                               {OrMinusOne(m_crystalData.measuredDensity), 6, 3},
                               {-1.0, 8, 3},
                               {OrMinusOne(m_crystalData.volume), 11, 5}});
        out += "\n";
    }
    // Without a symbol the one for the space group code is used; if the record cannot be filled,
    // the 900 card goes out with an empty symbol.
    if (m_strHmSymbol.IsEmpty() && m_nSpaceGroupCode > 0) {
        OrvixRecord record;
        if (record.Fill(m_nSpaceGroupCode))
            m_strHmSymbol = DisplaySymbol(record).c_str();
    }
    AppendFormat(out, "  900   %s\n", OneLine(m_strHmSymbol.str()).c_str());
    if (!m_strStructureType.IsEmpty())
        WriteCrystinTitleCards(out, 11, m_strStructureType);

    char symbol[3];
    for (INT_PTR k = 0; k < m_aParms.GetSize(); ++k) {
        const tagPARM& p = m_aParms[k];
        const char wyckoff = std::isalpha(static_cast<unsigned char>(p.wyckoff))
                                 ? char(std::tolower(static_cast<unsigned char>(p.wyckoff)))
                             : p.wyckoff == '@' ? '@'
                                                : '*';
        // Two columns for the element and three for the number, hence the limit of 999, keep the
        // label field five wide and the fields behind it in place.
        AppendFormat(out, " 1200   %-2s%3d", ElementSymbolOf(symbol, p.element),
                     std::clamp(LabelNumber(p.label), 0, 999));
        out += FixedField(p.charge == Unset ? -9.0 : double(p.charge), 6, 3);
        AppendFormat(out, "%3d%c", p.multiplicity > 192 ? 0 : int(p.multiplicity), wyckoff);
        AppendCardFields(out, {CoordinateField(p.x),
                               {OrMinusOne(p.sx), 8, 5},
                               CoordinateField(p.y),
                               {OrMinusOne(p.sy), 8, 5},
                               CoordinateField(p.z),
                               {OrMinusOne(p.sz), 8, 5}});
        out += "\n";
        // The letter mirrors what ReadSiteCards makes of it: U and B name kinds 4 and 5, A marks
        // an isotropic value of another kind, and a blank means there is none.
        const char kind = p.displacementKind == 4   ? 'U'
                          : p.displacementKind == 5 ? 'B'
                          : p.isotropic == Unset    ? ' '
                                                    : 'A';
        const bool hydrogens = p.hydrogens > 0;
        AppendFormat(out, " 1210   %c", kind);
        AppendCardFields(out, {{OrMinusOne(p.isotropic), 11, 4},
                               {OrMinusOne(p.isotropicEsd), 9, 4},
                               {OrMinusOne(p.occupancy), 7, 4},
                               {OrMinusOne(p.occupancyEsd), 8, 4}});
        AppendFormat(out, "%c%c\n", hydrogens ? char('0' + std::min<int>(p.hydrogens, 9)) : ' ', hydrogens ? 'H' : ' ');
    }
    for (INT_PTR k = 0; k < m_aTherms.GetSize(); ++k) {
        const tagTHERM& t = m_aTherms[k];
        // An entry whose site index lies outside the site array has no label to be written under
        // and is left out.
        if (t.parm < 0 || t.parm >= m_aParms.GetSize())
            continue;
        const tagPARM& p = m_aParms[t.parm];
        const int type = p.displacementKind == 3 ? 13 : p.displacementKind == 2 ? 14 : 15;
        AppendFormat(out, " %2d00   %-2s%3d", type, ElementSymbolOf(symbol, p.element),
                     std::clamp(LabelNumber(p.label), 0, 999));
        for (int j = 0; j < 6; ++j) {
            // Six value pairs do not fit one card, so the fourth starts a continuation whose third
            // digit 1 is what ReadAnisoCards looks for.
            if (j == 3)
                AppendFormat(out, "\n %2d10   ", type);
            AppendCardFields(out, {{OrMinusOne(t.values[j]), 11, 5}, {OrMinusOne(t.esds[j]), 9, 5}});
        }
        out += "\n";
    }
    if (!m_strPublComment.IsEmpty())
        WriteCrystinRemarkCards(out, m_strPublComment);
    if (m_crystalData.rAll != Unset) {
        out += " 1800   ";
        out += FixedField(double(m_crystalData.rAll), 9, 5);
        out += "\n";
    }
    // Operators are spelled out only when no space group code names the group.
    if (m_nSpaceGroupCode <= 0 && m_nOperators > 0)
        AppendOperatorCards(out, SymmetryOperations(m_aOperators, std::min(m_nOperators, int(MaxOperators)),
                                                    m_aCentrings, m_nCentrings));
    // Type 99 is what ends the reader's loop.
    AppendFormat(out, " 9900   %6s %6d\n", code.c_str(), index + 1);
    m_fileOut.WriteString(out.c_str());
    return 1;
}
