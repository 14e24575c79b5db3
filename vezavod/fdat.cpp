/*
 * Reads and writes entries of 80-character records whose fields are found by column. ReadFdat
 * takes the head first, because its counts and flags decide how many records follow and how they
 * are laid out, then goes through the rest in one pass with FdatRecords. WriteFdat gathers what it
 * will list before it writes the head, since the head states those counts. Names, authors and the
 * reference live in a second file, found through FdatJournalPath, read last and written as a block
 * under the same code.
 */
#include "fdat.h"

#include "convert.h"
#include "elementtable.h"
#include "formatrecognition.h"
#include "linereader.h"
#include "numerictext.h"
#include "spacegroupresolution.h"
#include "symmetryoperations.h"
#include "textfields.h"
#include "vezavoder.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t RecordWidth = 80;
constexpr size_t JournalLineWidth = 81;
// At five characters an entry, sixteen radii fill one record of 80, and the reader takes just one
// record for them.
constexpr int MaxRadiusEntries = 16;
constexpr int MaxTextLength = 999;
constexpr int Twelfths = 12;

// The records of an entry: each at most 80 characters up to the next CR or LF, after which
// every CR and LF is passed over, so an empty line is no record.
class FdatRecords {
public:
    // Only a view is kept, so the text must outlive this object and the records taken from it.
    explicit FdatRecords(std::string_view text) : m_text(text) {}

    // The next record; false, with an empty record, when the text is used up.
    bool Next(std::string_view& record)
    {
        record = {};
        if (m_at >= m_text.size())
            return false;
        // A line longer than 80 goes on in the next record: 100 characters give one of 80 and one
        // of 20. Without a line end the search gives npos, and one of the other two limits
        // decides.
        const size_t end = std::min({m_text.find_first_of("\r\n", m_at), m_at + RecordWidth, m_text.size()});
        record = m_text.substr(m_at, end - m_at);
        m_at = end;
        while (m_at < m_text.size() && (m_text[m_at] == '\r' || m_text[m_at] == '\n'))
            ++m_at;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// The integer of a field of width columns from column start (0-based): the digits and blanks
// (and with minus also '-') from the field's start; false when they hold no number.
bool FieldInteger(std::string_view record, size_t start, size_t width, int& value, bool minus = false)
{
    const std::string_view field = Columns(record, start, width);
    std::string taken;
    for (const char c : field) {
        // Stopping at the first foreign character keeps strtol from taking a sign the field does
        // not allow. Blanks pass here, but strtol ends at one behind a digit, so "12 3" gives 12.
        if (!((c >= '0' && c <= '9') || c == ' ' || (minus && c == '-')))
            break;
        taken += c;
    }
    char* end;
    const long read = std::strtol(taken.c_str(), &end, 10);
    if (end == taken.c_str())
        return false;
    value = int(read);
    return true;
}

// The field's integer, 0 when it holds none.
int FieldOrZero(std::string_view record, size_t start, size_t width, bool minus = false)
{
    int value = 0;
    return FieldInteger(record, start, width, value, minus) ? value : 0;
}

// The first word of a field, at most its width.
std::string_view FieldWord(std::string_view record, size_t start, size_t width)
{
    const std::string_view field = TrimLeftView(Columns(record, start, width));
    return field.substr(0, std::min(field.find_first_of(" \t"), field.size()));
}

// A text as the fixed-length texts of an entry take it: on one line, at most 999 characters.
std::string EntryTextField(const CString& text)
{
    return OneLine(text.str()).substr(0, MaxTextLength);
}

// The index n of the twelfth n/12 that the translation is, taken modulo 1; 12 for none.
int TwelfthOf(float translation)
{
    // Taking off the floor brings negative translations into 0 to 1: -0.25 becomes 0.75, which is
    // 9. The loop runs on to 12 so that 0.99999 is found as 12/12 and returned as 0.
    const double t = double(translation) - std::floor(double(translation));
    for (int n = 0; n <= Twelfths; ++n)
        if (std::fabs(t - n / double(Twelfths)) < 1e-4)
            return n % Twelfths;
    return Twelfths;
}

// The operations of a group no code names, every operator with every centring, as the entry lists
// them; false when they are more than an entry holds or a translation is no twelfth.
bool ListedOperations(const SymmetryOperations& operations, std::vector<std::array<float, 12>>& rows)
{
    if (operations.Operations().size() > size_t(CVezavoder::MaxFileOperators))
        return false;
    for (const SymmetryOperations::Operation& op : operations.Operations()) {
        // Each translation is tested before its row is added. On false, rows may already hold the
        // earlier operations, so the caller must not use them.
        float m[12];
        SymmetryOperations::ToMatrix(op, m);
        for (int r = 0; r < 3; ++r)
            if (TwelfthOf(m[4 * r + 3]) == Twelfths)
                return false;
        std::array<float, 12>& row = rows.emplace_back();
        std::copy(std::begin(m), std::end(m), row.begin());
    }
    return true;
}

// The nearest integer within [low, high]; 0 for a value that is no number.
int Rounded(double value, int low, int high)
{
    // A NaN passes through clamp and has no defined conversion to int. The clamp comes before the
    // conversion for the same reason: it brings infinities and huge values into range first.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::floor(value + 0.5), double(low), double(high)));
}

// The crystal-system digit of the format for orvix's crystal system.
int CrystalSystemDigit(int system)
{
    // The two numberings agree up to 4; then 5 becomes 7, 6 becomes 5 and 7 becomes 6.
    constexpr int Digits[8] = {0, 1, 2, 3, 4, 7, 5, 6};
    return system >= 1 && system <= 7 ? Digits[system] : 0;
}

// The entry's block of the journal file beside the source, when the file and the block are there.
void ReadJournalBlock(CVezavoder& v)
{
    // The code may fill its array to the last character, so its length is taken with a bound. An
    // entry without a code has nothing to be found by.
    const size_t codeLength = strnlen(v.m_szRefCode, sizeof v.m_szRefCode);
    CStdioFile file;
    if (codeLength == 0 || !file.Open(FdatJournalPath(v.m_strSource), CFile::modeRead | CFile::typeText))
        return;
    try {
        CLineReader lines(file, JournalLineWidth);
        std::string line;
        bool found = false;
        while (!found && lines.Next(line))
            found = BeginsNoCase(line, std::string_view(v.m_szRefCode, codeLength));
        if (!found || !lines.Next(line))
            return;
        std::string name(TrimView(line));
        bool more;
        // The name goes on in lines that begin with a blank, which marks the continuation and is
        // left out. The first line without it ends the loop and is already the next field.
        while ((more = lines.Next(line)) && !line.empty() && line[0] == ' ') {
            name.append(line, 1);
            name = std::string(TrimView(name));
        }
        v.m_strNameCommon = name.c_str();
        // With more set, line holds the structural formula, so it is used without another read.
        // From here the fields go by position, and a file that ends early leaves the later ones as
        // they were.
        if (!more)
            return;
        v.m_strFormulaStructural = TrimView(line);
        if (!lines.Next(line))
            return;
        v.m_strAuthors = TrimView(line);
        if (!lines.Next(line))
            return;
        // The reference: CODEN, volume and first page, after ", " or bare commas.
        size_t comma = line.find(", ");
        if (comma == std::string::npos)
            comma = line.find(',');
        if (comma == std::string::npos)
            return;
        CopyField(v.m_szCoden, JournalFieldSize, TrimView(std::string_view(line).substr(0, comma)));
        // From "X, 45, 1203" the scan starts behind the first comma and gives 45 and 1203; a
        // number that cannot be read is stored as "0".
        int volume = 0;
        int page = 0;
        std::sscanf(line.c_str() + comma + 1, "%d, %d", &volume, &page);
        std::snprintf(v.m_szVolume, JournalFieldSize, "%d", volume);
        std::snprintf(v.m_szFirstPage, JournalFieldSize, "%d", page);
    } catch (const CFileException&) {
        // An unreadable journal file leaves the bibliography as the entry gave it.
    }
}

}  // namespace

// A dot counts as the start of an extension only behind the last slash: "dir/x.dat" gives
// "dir/x.JNL", but "a.b/x" gives "a.b/x.JNL". path must not be null, as a std::string is built
// from it.
CString FdatJournalPath(const char* path)
{
    const std::string text(path);
    const size_t name = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    const bool extension = dot != std::string::npos && (name == std::string::npos || dot > name);
    return CString((extension ? text.substr(0, dot) : text) + ".JNL");
}

// Takes the parts in their fixed order: head, cell, texts, operators, radii, atoms, links. An
// entry that ends within the cell, operator, radius or atom records still returns 1, with what was
// read so far but without the journal's fields. ConvertSyntaxError is for counts or translations
// out of range.
int CVezavoder::ReadFdat(std::string_view text)
{
    m_nDatabase = 3;
    FdatRecords records(text);
    std::string_view head;
    records.Next(head);
    CopyField(m_szRefCode, sizeof m_szRefCode, FieldWord(head, 1, 8));
    int year;
    if (FieldInteger(head, 11, 2, year))
        m_dateRecorded = {WORD(ExpandTwoDigitYear(year)), BYTE(FieldOrZero(head, 13, 2)),
                          BYTE(FieldOrZero(head, 15, 2))};
    const int rLength = FieldOrZero(head, 26, 3);
    const int remarkLength = FieldOrZero(head, 29, 3);
    const int thirdLength = FieldOrZero(head, 32, 3);
    const int fourthLength = FieldOrZero(head, 35, 3);
    const int operators = FieldOrZero(head, 38, 3);
    const int radii = FieldOrZero(head, 41, 3);
    const int placedAtoms = FieldOrZero(head, 44, 3);
    const int furtherAtoms = FieldOrZero(head, 47, 3);
    const int links = FieldOrZero(head, 53, 3);
    const bool cellRecord = head.size() > 56 && head[56] == '1';
    const char format = head.size() > 58 ? head[58] : ' ';
    // Layout 2 is the wide one, other digits from 1 to 9 mean the narrow one, and 0 means that no
    // atom records are read.
    const int coordinateFormat = format == '2' ? 2 : format >= '1' && format <= '9' ? 1 : 0;
    // A centrosymmetric group lists the operators of one half; the inversion makes the others.
    const bool centrosymmetric = head.size() > 59 && head[59] == '1';
    if (FieldInteger(head, 78, 2, year))
        std::snprintf(m_szYear, JournalFieldSize, "%d", ExpandTwoDigitYear(year));
    // Tested before the operator loop, which stores by this count straight into a member array.
    if (operators > MaxFileOperators || radii > MaxRadiusEntries)
        return ConvertSyntaxError;

    std::string_view record;
    if (cellRecord) {
        if (!records.Next(record))
            return 1;
        for (size_t k = 0; k < 6; ++k) {
            // A digit for each constant gives its decimals, and the uncertainty shares them:
            // 123456 with 4 is 12.3456, and 12 beside it is 0.0012.
            const double unit = Pow10(-FieldOrZero(record, 36 + k, 1));
            m_cell[k] = float(FieldOrZero(record, 6 * k, 6, true) * unit);
            const int su = FieldOrZero(record, 42 + 2 * k, 2);
            m_cell[6 + k] = su != 0 ? float(su * unit) : Unset;
        }
        int value;
        if (FieldInteger(record, 54, 3, value))
            m_crystalData.measuredDensity = value >= 1 ? float(value * 0.01) : Unset;
        if (FieldInteger(record, 60, 3, value))
            m_nSpaceGroupNumber = value;
        const std::string_view symbol = FieldWord(record, 63, 8);
        if (!symbol.empty())
            m_strHmSymbol = symbol;
        if (FieldInteger(record, 71, 3, value))
            m_crystalData.Z = value;
    }

    const int textLength = rLength + remarkLength + thirdLength + fourthLength;
    std::string joined;
    // At least one record is taken, even for a length of 0, because (0 - 1) / 80 is 0 in integers.
    // A length of 80 gives one and 81 gives two. WriteFdat counts its text lines the same way.
    for (int line = 0; line < (textLength - 1) / int(RecordWidth) + 1; ++line) {
        records.Next(record);
        joined += record;
    }
    const std::string_view texts(joined);
    int r;
    // The first four characters are the R value in ten-thousandths: "0456" is 0.0456.
    if (rLength > 0 && FieldInteger(texts, 0, size_t(std::min(rLength, 4)), r))
        m_crystalData.rAll = float(r / 10000.0);
    // The texts follow one another without separators, so at moves on by the length stated in the
    // head, not by what was found.
    size_t at = size_t(rLength);
    m_strPublComment = Columns(texts, at, size_t(remarkLength));
    at += size_t(remarkLength);
    m_strText515 = Columns(texts, at, size_t(thirdLength));
    at += size_t(thirdLength);
    if (thirdLength > 0 && fourthLength > 0)
        m_strText515 += "\r\n";
    m_strText515 += CString(Columns(texts, at, size_t(fourthLength)));

    for (int done = 0; done < operators;) {
        if (!records.Next(record))
            return 1;
        // A record holds five operators of 15 characters, three rows of five each: three
        // coefficient digits and a two-column count of twelfths. The digits are one too high, so
        // "211 6" is 1, 0, 0 with a translation of 6/12.
        for (size_t j = 0; j < 5 && done < operators; ++j, ++done) {
            float* op = m_aOperators[done];
            for (size_t row = 0; row < 3; ++row) {
                const size_t base = 15 * j + 5 * row;
                for (size_t k = 0; k < 3; ++k) {
                    const char digit = base + k < record.size() ? record[base + k] : ' ';
                    op[4 * row + k] = digit >= '0' && digit <= '9' ? float(digit - '1') : 0.0f;
                }
                const int n = FieldOrZero(record, base + 3, 2);
                if (n >= Twelfths)
                    return ConvertSyntaxError;
                op[4 * row + 3] = float(n) / float(Twelfths);
            }
            // Kept in step with the loop, so that a return in the middle leaves a count that
            // matches the operators stored.
            m_nOperators = done + 1;
        }
    }
    // The head's flag does not suffice by itself: when the test of the listed operators gives 1,
    // no inverted ones are added.
    if (centrosymmetric && CentrosymmetryOfOperators(m_aOperators, m_nOperators) != 1)
        AddInvertedOperators(m_aOperators, m_nOperators, MaxOperators);

    if (radii > 0) {
        if (!records.Next(record))
            return 1;
        for (size_t e = 0; e < size_t(radii); ++e) {
            tagATOMTYPE type;
            InitAtomTypeRecord(type);
            type.Element = SHORT(LookupElementSymbol(std::string(Columns(record, 5 * e, 2)).c_str()));
            int radius;
            // Radii are in hundredths: 68 is 0.68.
            type.EffectiveRadius = FieldInteger(record, 5 * e + 2, 3, radius) ? float(radius * 0.01) : Unset;
            m_aAtomTypes.Add(type);
        }
    }

    // The further atoms count only in an entry with links. The sum also sets the width of the link
    // fields below.
    const int atoms = placedAtoms + (links > 0 ? furtherAtoms : 0);
    if (coordinateFormat > 0) {
        // The wide layout has three atoms to a record, each with a label of 5, three fields of 7
        // and a blank; the narrow one has four, each with a label of 5 and three fields of 5. So
        // 12345 is 0.12345 in the wide layout, and 1234 is 0.1234 in the narrow.
        const size_t perLine = coordinateFormat == 2 ? 3 : 4;
        const size_t width = coordinateFormat == 2 ? 27 : 20;
        const size_t field = coordinateFormat == 2 ? 7 : 5;
        const double unit = coordinateFormat == 2 ? 1e-5 : 1e-4;
        // Progress is measured by the size of m_aParms, and links are indices into it, so the list
        // must be empty when the entry is begun.
        while (m_aParms.GetSize() < atoms) {
            if (!records.Next(record))
                return 1;
            for (size_t j = 0; j < perLine && m_aParms.GetSize() < atoms; ++j) {
                const size_t base = width * j;
                tagPARM parm;
                InitParm(parm);
                const std::string label(FieldWord(record, base, 5));
                CopyField(parm.label, sizeof parm.label, label);
                parm.element = BYTE(LookupElementSymbol(label.c_str()));
                parm.x = float(FieldOrZero(record, base + 5, field, true) * unit);
                parm.y = float(FieldOrZero(record, base + 5 + field, field, true) * unit);
                parm.z = float(FieldOrZero(record, base + 5 + 2 * field, field, true) * unit);
                m_aParms.Add(parm);
            }
        }
    }

    if (links > 0) {
        // Numbers below 100 fit two columns, which puts 40 in a record; with three columns 26 fit,
        // taking 78 of the 80.
        const size_t width = atoms < 100 ? 2 : 3;
        const size_t perLine = atoms < 100 ? 40 : 26;
        // Sized for the larger count because the loop over the atoms reads an entry for each of
        // them, even when fewer links were given. Those not read stay 0.
        std::vector<int> entries(size_t(std::max(links, atoms)), 0);
        for (size_t k = 0; k < size_t(links); ++k) {
            if (k % perLine == 0 && !records.Next(record))
                break;
            entries[k] = FieldOrZero(record, width * (k % perLine), width);
        }
        const auto link = [this](int first, int second) {
            tagCONN conn;
            InitConnEntry(conn);
            conn.first.parmIndex = first;
            conn.second.parmIndex = second;
            m_aConns.Add(conn);
        };
        // The first entries go by atom: entry i is the 1-based number of the atom that i is joined
        // to, and 0 joins it to itself. Entries 0, 1, 2 give 0-0, 1-0 and 2-1.
        for (int i = 0; i < atoms; ++i)
            link(i, entries[size_t(i)] > 0 ? entries[size_t(i)] - 1 : i);
        // What is left are pairs of atom numbers; an odd last one is ignored. A 0 becomes index
        // -1, which DropConnectionsOutsideSites removes below.
        for (size_t k = size_t(atoms); k + 1 < size_t(links); k += 2)
            link(entries[k] - 1, entries[k + 1] - 1);
        DropConnectionsOutsideSites();
    }

    // Comes last so that the journal's name, authors and reference replace what the entry set.
    ReadJournalBlock(*this);
    return 1;
}

// Writes one entry and returns 1, or returns 0 with nothing written when the operators cannot be
// listed. It is no pure output step: with a space-group code that the tables know, it replaces the
// symbol, number, centring and operators held in the members. index serves to make up a code for
// an entry without one.
int CVezavoder::WriteFdat(int index)
{
    int system = 0;
    int centro = 0;
    int k = 0;
    OrvixRecord record;
    if (m_nSpaceGroupCode > 0 && record.Fill(m_nSpaceGroupCode) && record.Code() == m_nSpaceGroupCode) {
        m_strHmSymbol = (record.ShortSymbol().empty() ? record.ExtendedSymbol() : record.ShortSymbol()).c_str();
        StripWhiteSpace(m_strHmSymbol);
        m_nSpaceGroupNumber = record.Number() > 0 ? record.Number() : record.EquivalentNumber();
        m_nCentringType = record.LatticeType();
        system = CrystalSystemDigit(record.CrystalSystem());
        centro = record.OriginOnCentre() ? 1 : 2;
        // With the origin on a centre, half of the operators are listed, and centro 1 tells the
        // reader to make the rest.
        k = record.OperatorCount() / (centro == 1 ? 2 : 1);
        for (int o = 0; o < k; ++o) {
            const OrvixRecord::Matrix op = record.Operator(o);
            std::copy(op.begin(), op.end(), m_aOperators[o]);
        }
        SetCentringVectors(m_nCentringType);
        // Centring 0 is the block already in place. Operator o of centring c goes to c * k + o, so
        // with k at 4 centring 1 fills 4 to 7. Sums of 1 or more may stay, as TwelfthOf reduces
        // them when they are written.
        for (int c = 1; c < m_nCentrings; ++c)
            for (int o = 0; o < k; ++o) {
                float* op = m_aOperators[c * k + o];
                std::copy(m_aOperators[o], m_aOperators[o] + 12, op);
                for (int r = 0; r < 3; ++r)
                    op[4 * r + 3] += m_aCentrings[c][r];
            }
        // Enlarged only now, because the loops above use k as the size of one block.
        k *= std::max(m_nCentrings, 1);
        m_nOperators = k;
    }
    // A group no code names is listed whole; one the entry cannot hold is not written. Operators
    // that are no crystal's (a coefficient no integer) are none.
    std::vector<std::array<float, 12>> listed;
    const SymmetryOperations operations(m_aOperators, std::min(m_nOperators, int(MaxOperators)), m_aCentrings,
                                        m_nCentrings);
    if (k == 0 && m_nOperators > 0 && operations.Valid()) {
        if (!ListedOperations(operations, listed))
            return 0;
        // This list is complete, so centro is 2 and a reader adds no inverted operators to it.
        k = int(listed.size());
        centro = 2;
    }

    const bool cell = m_cell[0] != Unset;
    const int rLength = m_crystalData.rAll != Unset ? 4 : 0;
    const std::string remark = EntryTextField(m_strPublComment);
    const std::string fourth = EntryTextField(m_strText515);
    const int textLength = rLength + int(remark.size()) + int(fourth.size());
    const int textLines = (textLength - 1) / int(RecordWidth) + 1;
    std::vector<const tagATOMTYPE*> radii;
    for (INT_PTR t = 0; t < m_aAtomTypes.GetSize() && int(radii.size()) < MaxRadiusEntries; ++t)
        if (m_aAtomTypes[t].Element != 255 && m_aAtomTypes[t].EffectiveRadius != Unset)
            radii.push_back(&m_aAtomTypes[t]);
    std::vector<const tagPARM*> atoms;
    // The head has three columns for the number of atoms, hence the limit of 999.
    for (INT_PTR i = 0; i < m_aParms.GetSize() && atoms.size() < 999; ++i)
        if (HasPosition(m_aParms[i]))
            atoms.push_back(&m_aParms[i]);
    // The divisions round up: five operators or three atoms go on a line, so 7 atoms take (7 - 1)
    // / 3 + 1 = 3 lines.
    const int lines = 1 + (cell ? 1 : 0) + (k > 0 ? (k - 1) / 5 + 1 : 0) + textLines + (radii.empty() ? 0 : 1) +
                      (atoms.empty() ? 0 : (int(atoms.size()) - 1) / 3 + 1);

    std::string out;
    // The code is a word of capitals that starts the entry's marker line.
    std::string code;
    // This k is the loop's own; the operator count of the same name is not touched.
    for (size_t k = 0; k < strnlen(m_szRefCode, sizeof m_szRefCode) && code.size() < 8; ++k)
        if (!std::isspace(static_cast<unsigned char>(m_szRefCode[k])))
            code += char(std::toupper(static_cast<unsigned char>(m_szRefCode[k])));
    if (code.empty() || !std::isalnum(static_cast<unsigned char>(code[0])))
        code = "S" + std::to_string(index + 1);
    // The widths from here to the year set the columns that ReadFdat reads: code at 1, date at 11,
    // text lengths from 26, operators at 38, year at 78. Change a width here only together with
    // the reader.
    AppendFormat(out, "#%-8.8s%1d3", code.c_str(), system);
    // A date or year that is not known stays blank, so that it reads back as none.
    const VezavodDate& date = m_dateRecorded;
    if (date.year != 0)
        AppendFormat(out, "%2.2d%2.2d%2.2d", date.year % 100, date.month % 100, date.day % 100);
    else
        out += "      ";
    // The third text length is written as 0, because m_strText515 goes whole into the fourth; the
    // reader joins the two again. The link count is 0 as well, so connections are not written. The
    // 2 announces the wide atom layout used below.
    AppendFormat(out, "      %3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%1d%1d%1d%1d000000000000000000", std::min(lines, 999),
                 rLength, int(remark.size()), 0, int(fourth.size()), k, int(radii.size()), int(atoms.size()), 0, 0, 0,
                 cell ? 1 : 0, 0, 2, centro);
    const int year = std::atoi(m_szYear);
    if (year > 0)
        AppendFormat(out, "%2.2d\n", year % 100);
    else
        out += "  \n";

    if (cell) {
        int values[6];
        int decimals[6];
        int sus[6];
        for (int i = 0; i < 6; ++i) {
            const float v = m_cell[i];
            const float su = m_cell[6 + i];
            const int most = i < 3 ? 4 : 3;
            // Takes as many decimals as six digits allow, up to 4 for an edge and 3 for an angle:
            // 12.3456 has 5 - 1 = 4, and 123.456 has 5 - 2 = 3.
            int d = v > 0 && std::isfinite(v) ? std::clamp(5 - int(std::trunc(std::log10(double(v)))), 0, most) : most;
            // The uncertainty has two columns and shares the decimals, so they are cut until it
            // fits: 0.012 is 120 at four decimals and 12 at three.
            while (d > 0 && su > 0 && std::floor(double(su) * Pow10(d) + 0.5) > 99)
                --d;
            decimals[i] = d;
            // These limits are what six columns can show, sign included; a wider number would push
            // the later fields out of place.
            values[i] = v == Unset ? 0 : Rounded(double(v) * Pow10(d), -99999, 999999);
            sus[i] = su > 0 ? Rounded(double(su) * Pow10(d), 0, 99) : 0;
        }
        const auto density = [](float value) { return value == Unset ? 0 : Rounded(double(value) * 100, 0, 999); };
        std::string symbol(m_strHmSymbol.str());
        // The reader takes the symbol as one word, so blanks inside it would cut it short.
        std::erase_if(symbol, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        AppendFormat(out, "%6d%6d%6d%6d%6d%6d%1d%1d%1d%1d%1d%1d%2d%2d%2d%2d%2d%2d%3d%3d%3d%8.8s%3d%2d\n", values[0],
                     values[1], values[2], values[3], values[4], values[5], decimals[0], decimals[1], decimals[2],
                     decimals[3], decimals[4], decimals[5], sus[0], sus[1], sus[2], sus[3], sus[4], sus[5],
                     density(m_crystalData.measuredDensity), density(m_crystalData.density),
                     std::clamp(m_nSpaceGroupNumber, 0, 999), symbol.c_str(), std::clamp(int(m_crystalData.Z), 0, 999),
                     40);
    }

    std::string text;
    if (rLength > 0)
        AppendFormat(text, "%04d", Rounded(double(m_crystalData.rAll) * 10000, 0, 9999));
    text += remark + fourth;
    // The line of an entry without texts holds a blank: an empty line would be no record.
    if (text.empty())
        text = " ";
    for (int line = 0; line < textLines; ++line) {
        std::string piece = text.substr(std::min(text.size(), size_t(line) * RecordWidth), RecordWidth);
        // A line of '#' and a capital or digit is the head of the next entry to a reader, which
        // would cut this one there: its '#' goes as a blank.
        if (IsFdatMarker(piece))
            piece[0] = ' ';
        out += piece + "\n";
    }

    for (int o = 0; o < k; ++o) {
        for (int r = 0; r < 3; ++r) {
            // The rows come from listed when it was filled, otherwise from the member array.
            const float* row = (listed.empty() ? m_aOperators[o] : listed[size_t(o)].data()) + 4 * r;
            // Turns -1, 0, 1 into 0, 1, 2, as the reader expects. The extra 0.0001 keeps a
            // coefficient a little below its integer from being cut to the next lower one: 0.99995
            // still gives 2.
            for (int c = 0; c < 3; ++c)
                AppendFormat(out, "%1d", std::clamp(int(row[c] + 1.0001f), 0, 9));
            AppendFormat(out, "%2d", TwelfthOf(row[3]));
        }
        // The second test ends a last line of fewer than five operators.
        if (o % 5 == 4 || o == k - 1)
            out += "\n";
    }

    char symbol[3];
    for (const tagATOMTYPE* type : radii)
        AppendFormat(out, "%-2s%3d", ElementSymbolOf(symbol, type->Element),
                     Rounded(double(type->EffectiveRadius) * 100, 0, 999));
    if (!radii.empty())
        out += "\n";

    for (size_t i = 0; i < atoms.size(); ++i) {
        const tagPARM& p = *atoms[i];
        // The label is made anew from element and number, so a suffix is lost: "Ca12A" becomes
        // "Ca12", and a label without digits gets 0.
        const std::string label =
            std::string(ElementSymbolOf(symbol, p.element)) + std::to_string(LabelNumber(p.label));
        // The limits are what seven columns can show.
        const auto coordinate = [](float v) { return Rounded(double(v * 100000.0f), -999999, 9999999); };
        // The blank behind an atom fills its 27 columns; after the third or last one the line end
        // takes its place.
        AppendFormat(out, "%-5.5s%7d%7d%7d%s", label.c_str(), coordinate(p.x), coordinate(p.y), coordinate(p.z),
                     i % 3 == 2 || i + 1 == atoms.size() ? "\n" : " ");
    }
    m_fileOut.WriteString(out.c_str());

    // The journal reader takes formula and authors by position, so a block is written only when
    // these fields are filled; an empty one would shift the rest.
    if (m_fileAux.m_pStream && !m_strNameCommon.IsEmpty() && !m_strFormulaStructural.IsEmpty() &&
        !m_strAuthors.IsEmpty() && m_szCoden[0]) {
        std::string block = code.substr(0, 8) + "\n";
        const std::string name = OneLine(m_strNameCommon.str());
        block += name.substr(0, RecordWidth) + "\n";
        // A continuation line gives one column to its leading blank, so it carries 79 characters
        // of the name.
        for (size_t at = RecordWidth; at < name.size(); at += RecordWidth - 1)
            block += " " + name.substr(at, RecordWidth - 1) + "\n";
        block += OneLine(m_strFormulaStructural.str()).substr(0, RecordWidth) + "\n";
        block += OneLine(m_strAuthors.str()).substr(0, RecordWidth) + "\n";
        AppendFormat(block, "%s,%s,%s\n", m_szCoden, m_szVolume, m_szFirstPage);
        m_fileAux.WriteString(block.c_str());
    }
    return 1;
}
