/*
 * Turns the command file and the reference configurations into plain structures. Both readers go
 * line by line and count from 1 for their messages, with small helpers that split a line and
 * accept a field when the whole of it is valid. A bad reference name or atom line ends the reading
 * with an error, while a bad pair line becomes a warning and is left out. A structure that passes
 * keeps the bounds the lattice sums rely on: angles between 1 and 179 degrees, opposite faces at
 * least 1 Å apart and no more than MaxReferenceAtoms atoms.
 */
#include "fitinput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace {

// Lines end with LF or CR LF.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // getline leaves the CR in the string, and Trimmed cuts just spaces and tabs, so it would end
    // up in a file name or spoil a section marker.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// The whole field as a finite number.
bool Number(const std::string& field, double& value)
{
    if (field.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    // strtod stops at the first character it can't use, so 1.5x fails because the end isn't
    // reached; inf, nan and an overflowing 1e999 fail on isfinite. The value is overwritten even
    // when the result is false.
    return end == field.c_str() + field.size() && std::isfinite(value);
}

bool Flag(const std::string& field, bool& value)
{
    if (field != "0" && field != "1")
        return false;
    value = field == "1";
    return true;
}

bool IsSymbol(const std::string& field)
{
    // This test also tells atom lines from connection lines, as a field such as 12 fails it. The
    // unsigned char keeps bytes above 127 in the range isalpha accepts.
    return !field.empty() && field.size() <= 2 &&
           std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isalpha(c); });
}

std::string LineError(int number, const char* what)
{
    return "line " + std::to_string(number) + ": " + what;
}

// The smallest distance between opposite faces of the cell: volume over the largest face.
double SmallestFaceDistance(const std::array<double, 6>& cell)
{
    constexpr double toRadians = 3.14159265358979323846 / 180;
    double cosines[3], sines[3];
    for (int i = 0; i < 3; ++i) {
        cosines[i] = std::cos(cell[3 + i] * toRadians);
        sines[i] = std::sin(cell[3 + i] * toRadians);
    }
    // The square of the volume divided by a b c. Angles that can't close to a cell make it
    // negative, for example 60, 60 and 130 degrees with about -0.23; the 0 returned then falls
    // below the caller's limit of 1.
    const double factor = 1 - cosines[0] * cosines[0] - cosines[1] * cosines[1] - cosines[2] * cosines[2] +
                          2 * cosines[0] * cosines[1] * cosines[2];
    if (factor <= 0)
        return 0;
    const double volume = cell[0] * cell[1] * cell[2] * std::sqrt(factor);
    // The face spanned by b and c has the area b c sin(alpha), and so on.
    const double largest =
        std::max({cell[1] * cell[2] * sines[0], cell[0] * cell[2] * sines[1], cell[0] * cell[1] * sines[2]});
    // A right-angled cell of 10, 10 and 2 Å has the volume 200 and the largest face 100, which
    // gives 2.
    return volume / largest;
}

bool ReadPair(const std::vector<std::string>& f, FitPair& pair)
{
    // The size is tested first because the later tests index up to f[7]. Numbers land in the pair
    // as they are read, so a false result leaves it partly filled, and the caller drops it.
    return f.size() == 8 && IsSymbol(f[0]) && Number(f[1], pair.charge1) && IsSymbol(f[2]) &&
           Number(f[3], pair.charge2) && Number(f[4], pair.a) && Number(f[5], pair.c) && Flag(f[6], pair.aFixed) &&
           Flag(f[7], pair.cFixed) && std::fabs(pair.charge1) < 100 && std::fabs(pair.charge2) < 100 &&
           (pair.symbol1 = f[0], pair.symbol2 = f[2], true);
}

}  // namespace

bool IsPlainFileName(const std::string& name)
{
    // The name is appended to the folder's path: separators and the two dot names could lead out
    // of it, and a NUL byte would end the path early.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool SameSymbol(const std::string& first, const std::string& second)
{
    // The sizes come first since std::equal takes its length from the first range and would read
    // past a shorter second one.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool ReadFitCommand(std::istream& in, FitCommand& command, std::string& error, std::vector<std::string>& warnings)
{
    command = {};
    enum class Section { None, Files, Parameters } section = Section::None;
    std::string line;
    // Blank lines are passed over but still counted, so the numbers in messages match the file.
    for (int number = 1; ReadLine(in, line); ++number) {
        const std::string text = Trimmed(line);
        if (text.empty())
            continue;
        if (text == "<files>") {
            section = Section::Files;
        } else if (text == "<parameters>") {
            section = Section::Parameters;
        } else if (section == Section::Files) {
            // The whole trimmed line is the name, so it may contain spaces.
            if (!IsPlainFileName(text)) {
                error = LineError(number, "a reference file must lie in the fit folder");
                return false;
            }
            command.references.push_back(text);
        } else if (section == Section::Parameters) {
            FitPair pair;
            if (ReadPair(Fields(text), pair))
                command.pairs.push_back(pair);
            else
                warnings.push_back(LineError(number, "atom-type pair not read: ") + text);
        } else {
            error = LineError(number, "text before \"<files>\"");
            return false;
        }
    }
    if (command.references.empty()) {
        error = "no reference structure named after \"<files>\"";
        return false;
    }
    return true;
}

bool ReadReferenceStructure(std::istream& in, ReferenceStructure& structure, std::string& error)
{
    structure = {};
    std::string line;
    // Reads three lines: the name, one that is passed over, and the cell, which stays in line for
    // the parsing below.
    if (!ReadLine(in, structure.name) || !ReadLine(in, line) || !ReadLine(in, line)) {
        error = "the configuration ends before its cell";
        return false;
    }
    structure.name = Trimmed(structure.name);
    const std::vector<std::string> cell = Fields(line);
    bool read = cell.size() >= 6;
    // The bounds themselves are excluded. Fields after the sixth are ignored, such as the seventh
    // value save_cfg writes on this line.
    for (std::size_t i = 0; read && i < 6; ++i)
        read = Number(cell[i], structure.cell[i]) && (i < 3 ? structure.cell[i] > 0.1 && structure.cell[i] < 1000
                                                            : structure.cell[i] > 1 && structure.cell[i] < 179);
    if (!read) {
        error = LineError(3, "no cell of three edges and three angles");
        return false;
    }
    if (SmallestFaceDistance(structure.cell) < 1) {
        error = LineError(3, "the cell is flatter than 1 Å");
        return false;
    }
    for (int number = 4; ReadLine(in, line); ++number) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty())
            continue;
        // The connections follow the atoms; they start with a number.
        if (!IsSymbol(f[0]))
            break;
        ReferenceAtom atom;
        atom.symbol = f[0];
        // The Wyckoff position in f[2] counts towards the six fields but its content isn't looked
        // at.
        bool ok = f.size() >= 6 && Number(f[1], atom.charge) && std::fabs(atom.charge) < 100;
        for (int c = 0; ok && c < 3; ++c)
            ok = Number(f[3 + c], atom.fractional[c]) && std::fabs(atom.fractional[c]) < 1000;
        if (!ok) {
            error = LineError(number, "an atom needs a symbol, a charge, a Wyckoff position and x, y, z");
            return false;
        }
        // An atom on a face of the cell may be listed for each of its images: it counts once.
        for (double& x : atom.fractional)
            x -= std::floor(x);
        const auto same = [&](const ReferenceAtom& other) {
            for (int c = 0; c < 3; ++c) {
                const double d = std::fabs(other.fractional[c] - atom.fractional[c]);
                // The distance wraps round the cell: 0.99998 and 0.00001 differ by 0.99997, so 1 -
                // d is 0.00003 and the places are the same.
                if (std::min(d, 1 - d) > 1e-4)
                    return false;
            }
            return SameSymbol(other.symbol, atom.symbol);
        };
        // Repeats are dropped before the limit is tested, so they use up no places. Charges aren't
        // compared; that of the first entry stays.
        if (std::any_of(structure.atoms.begin(), structure.atoms.end(), same))
            continue;
        if (structure.atoms.size() == MaxReferenceAtoms) {
            error = "more than " + std::to_string(MaxReferenceAtoms) + " atoms in the cell";
            return false;
        }
        structure.atoms.push_back(atom);
    }
    if (structure.atoms.empty()) {
        error = "no atom in the configuration";
        return false;
    }
    return true;
}
