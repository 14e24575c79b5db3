/*
 * Turns the text of the two programs' command files into structures the programs can work from.
 * Lines are split into commands and these into words; one reader for each program then takes the
 * commands in order and stores their values, a later command replacing the single values of an
 * earlier one. Reading stops at the first command that is unknown or malformed, with its line in
 * the error text, and what was stored before stays in the result. Both readers also fail when no
 * cell was given.
 */
#include "analysis/findsymmetry/programs/commandfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace symmetryprograms {

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The whole word must be a number: "1.5x" fails because strtod stops at the x. errno catches
// values out of range, isfinite the words "inf" and "nan". A failure may still have changed value.
bool Number(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && errno == 0 && std::isfinite(value);
}

// Whole numbers pass in any spelling, such as "3.0" or "1e3"; the limit of a million keeps the
// conversion within int.
bool Integer(const std::string& word, int& value)
{
    double number = 0;
    if (!Number(word, number) || number != std::floor(number) || std::fabs(number) > 1e6)
        return false;
    value = int(number);
    return true;
}

// count numbers from words[first] on.
bool Numbers(const std::vector<std::string>& words, std::size_t first, std::size_t count, double* values)
{
    // Words beyond the count are ignored, which lets the closing star of the SSI line pass.
    if (words.size() < first + count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!Number(words[first + i], values[i]))
            return false;
    return true;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The commands of the lines, each split into words, with the line each came from.
struct Command {
    std::vector<std::string> words;
    std::size_t line;
};

// A semicolon ends a command as a line end does: "RPSY * * 1.00 -1; NPZ * *" gives two commands
// with one line number. Empty parts are dropped, so words[0] exists in each command and is used
// untested. Only that word is upper-cased; file names keep their case.
std::vector<Command> Commands(const std::vector<std::string>& lines)
{
    std::vector<Command> commands;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream parts(lines[i]);
        for (std::string part; std::getline(parts, part, ';');)
            if (std::vector<std::string> words = Words(part); !words.empty()) {
                words[0] = Upper(words[0]);
                commands.push_back({std::move(words), i + 1});
            }
    }
    return commands;
}

bool Fail(std::string& error, const Command& command, const char* what)
{
    error = "line " + std::to_string(command.line) + ": " + what + ": " + command.words[0];
    return false;
}

// Longer edges than any structure's make spglib's search of the lattice take minutes; shorter ones
// than any atom's can make it fail.
constexpr double LongestCellEdge = 2000.0, ShortestCellEdge = 1.0;

// The numbers must be read before the lattice is built from them, so the order of the conditions
// matters. A zero lattice matrix counts as no cell; edges of exactly 1 and 2000 pass.
bool ReadCell(const Command& command, std::array<double, 6>& cell)
{
    return Numbers(command.words, 1, 6, cell.data()) && LatticeOfCell(cell) != Matrix{} &&
           std::max({cell[0], cell[1], cell[2]}) <= LongestCellEdge &&
           std::min({cell[0], cell[1], cell[2]}) >= ShortestCellEdge;
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are kept, as the error texts number lines by their place in this list.
        lines.push_back(line);
    }
    return lines;
}

// Keeps file names inside the working folder by refusing separators of both kinds and the two dot
// names. A null character is refused because C file functions would cut the name there.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> KplotOutputFiles(const std::vector<std::string>& lines)
{
    std::vector<std::string> files;
    // Malformed commands are passed over here and reported by ReadKplotCommands. The kp.in of the
    // search yields kp.out and rgs.in.
    for (const Command& command : Commands(lines)) {
        const std::vector<std::string>& w = command.words;
        if (w[0] == "OPEN" && w.size() == 3 && IsPlainFileName(w[2]))
            files.push_back(w[2]);
        else if (w[0] == "PUT" && w.size() == 2 && IsPlainFileName(w[1]))
            files.push_back(w[1]);
    }
    return files;
}

bool ReadKplotCommands(const std::vector<std::string>& lines, KplotCommands& commands, std::string& error)
{
    // Names accepted without any effect; a name neither here nor in a branch below is an error.
    static const char* const accepted[] = {"NDLG", "SE", "AE", "CNCL", "DLG", "EAE", "CLSE", "END", "NPZ"};
    for (const Command& command : Commands(lines)) {
        const std::vector<std::string>& w = command.words;
        const std::string& name = w[0];
        if (name == "Z") {
            if (!ReadCell(command, commands.structure.cell))
                return Fail(error, command, "not a cell");
            commands.haveCell = true;
        } else if (name == "ATOM") {
            Atom atom;
            double xyz[3];
            // The type number follows the first character of the name: A3 is type 3. The size
            // tests come first, as substr needs them.
            if (w.size() < 6 || w[1].size() < 2 || !Integer(w[1].substr(1), atom.type) || atom.type < 1 ||
                !Numbers(w, 3, 3, xyz))
                return Fail(error, command, "not an atom");
            atom.name = w[1];
            atom.xyz = {xyz[0], xyz[1], xyz[2]};
            commands.structure.atoms.push_back(atom);
        } else if (name == "OPEN") {
            int unit = 0;
            if (w.size() != 3 || !Integer(w[1], unit) || !IsPlainFileName(w[2]))
                return Fail(error, command, "not a unit and a file name in the working folder");
            commands.units[unit] = w[2];
        } else if (name == "SSI") {
            double t[3];
            if (!Numbers(w, 1, 3, t) || t[0] < 0 || t[1] < 0 || t[2] < 0)
                return Fail(error, command, "not three tolerances");
            commands.tolerances = {t[0], t[1], t[2]};
        } else if (name == "RG") {
            if (w.size() < 2 || !Integer(w[1], commands.group))
                return Fail(error, command, "not a space-group number");
        } else if (name == "RPSY") {
            double merging = -1;
            // The first number that is not negative counts: in "RPSY * * 1.00 -1" the stars are no
            // numbers and 1.00 ends the loop.
            for (std::size_t i = 1; i < w.size() && merging < 0; ++i)
                if (double value = 0; Number(w[i], value))
                    merging = value;
            if (merging < 0)
                return Fail(error, command, "no merging tolerance");
            commands.merging = merging;
        } else if (name == "OTM,") {
            // The comma belongs to the name, as words end only at white space.
            commands.transform = true;
        } else if (name == "PUT") {
            if (w.size() != 2 || !IsPlainFileName(w[1]))
                return Fail(error, command, "not a file name in the working folder");
            commands.structureFile = w[1];
        } else if (std::find(std::begin(accepted), std::end(accepted), name) == std::end(accepted)) {
            return Fail(error, command, "unknown command");
        }
    }
    // Tested after all commands, so the cell may stand anywhere in the file.
    if (!commands.haveCell) {
        error = "no cell";
        return false;
    }
    return true;
}

bool ReadRgsCommands(const std::vector<std::string>& lines, RgsCommands& commands, std::string& error)
{
    static const char* const accepted[] = {"RTF", ",", "END"};
    for (const Command& command : Commands(lines)) {
        const std::vector<std::string>& w = command.words;
        const std::string& name = w[0];
        if (name == "CELL") {
            if (!ReadCell(command, commands.cell))
                return Fail(error, command, "not a cell");
            commands.haveCell = true;
        } else if (name == "TOLS") {
            // Zero is refused here, whereas the tolerances of SSI may be zero.
            if (!Numbers(w, 1, 1, &commands.tolerance) || commands.tolerance <= 0)
                return Fail(error, command, "not a tolerance");
        } else if (name == "SYMM") {
            double v[12];
            // Exactly twelve numbers: nine rotation elements row by row, then three translations.
            // Counted from 0, number 5 goes to row 1, column 2. Rotation elements must be whole,
            // as they are stored as int.
            if (w.size() != 13 || !Numbers(w, 1, 12, v))
                return Fail(error, command, "not an operation");
            Operation op;
            for (int k = 0; k < 9; ++k) {
                if (v[k] != std::round(v[k]) || std::fabs(v[k]) > 1000)
                    return Fail(error, command, "not an operation");
                op.rotation[k / 3][k % 3] = int(v[k]);
            }
            op.translation = {v[9], v[10], v[11]};
            commands.operations.push_back(op);
        } else if (name == "RGS,") {
            commands.assign = true;
        } else if (std::find(std::begin(accepted), std::end(accepted), name) == std::end(accepted)) {
            return Fail(error, command, "unknown command");
        }
    }
    if (!commands.haveCell) {
        error = "no cell";
        return false;
    }
    return true;
}

}  // namespace symmetryprograms
