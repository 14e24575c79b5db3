// CDiff42::ReadProtocol: the engine's protocol of a finished run read into a new result. Lines
// are examined without their leading blanks; labels and columns are those the engine writes.
#include "diff42.h"

#include "model/base/elements.h"

#include "platform/core/cstring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Takes off leading blanks and tabs, so that the fixed columns used by the readers below count
// from the first visible character of a line. The text is copied into a string of its own, and the
// caller's line is unchanged.
std::string TrimmedLeft(const CString& line)
{
    const char* text = line.GetString();
    // The terminating zero is neither a blank nor a tab, so the loop also stops on a line of
    // blanks only, which becomes an empty string.
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

std::string TrimmedRight(std::string text)
{
    // A carriage return counts as trailing space, because lines with CR LF ends would otherwise
    // never equal a name in NameIndex or pass as empty in the table readers.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The part from column n; empty for a shorter line.
std::string Column(const std::string& line, size_t n)
{
    // The length is tested first because substr throws for a start beyond the end of the string.
    return n < line.size() ? line.substr(n) : std::string();
}

bool StartsWith(const std::string& line, const char* label)
{
    // With position 0 rfind tries only the start of the line, so a label further along does not
    // count.
    return line.rfind(label, 0) == 0;
}

bool Contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

void ReadFloat(const std::string& line, size_t column, float& value)
{
    ScanFormat(Column(line, column).c_str(), "%f", &value);
}

// "%d.%d.%d, %d:%d:%d": day, month, year, hour, minute and second; only all six set the date.
void ReadDate(const std::string& line, RunDateTime& time)
{
    int day, month, year, hour, minute, second;
    // Column 20 serves both date lines: "Calculation started" has 19 characters and one separator,
    // "Calculation finished" has 20. The text gives the day first, while MakeRunDateTime takes the
    // year first.
    if (ScanFormat(Column(line, 20).c_str(), "%d.%d.%d, %d:%d:%d", &day, &month, &year, &hour, &minute, &second) == 6)
        time = MakeRunDateTime(year, month, day, hour, minute, second);
}

// Which of the names the text after the column is; -1 for none.
int NameIndex(const std::string& line, size_t column, std::initializer_list<const char*> names)
{
    // The whole rest of the line must equal a name, so a longer text that merely begins with one
    // gives -1.
    const std::string text = TrimmedRight(Column(line, column));
    int index = 0;
    for (const char* name : names) {
        if (text == name)
            return index;
        ++index;
    }
    return -1;
}

// The index of the first line from `from` whose trimmed text passes; -1 for none.
template <class Test>
int FindLine(const std::vector<std::string>& lines, int from, Test test)
{
    // A negative start is raised to 0, and a start past the end gives -1, so callers may pass an
    // index such as header + 1 unchecked.
    for (int i = std::max(from, 0); i < int(lines.size()); ++i)
        if (test(lines[i]))
            return i;
    return -1;
}

// Goes once through the whole protocol, not just its top, since the closing lines with costs,
// R-factor and end time are read here too. If a label comes twice, the later line is read over the
// earlier one. radiationKind comes in with the document's setting and changes only when the
// protocol names a known kind.
void ReadHeader(const std::vector<std::string>& lines, CDiff42ResultsInfo& result, int& radiationKind)
{
    for (const std::string& line : lines) {
        if (StartsWith(line, "Calculation started")) {
            ReadDate(line, result.startTime);
        } else if (StartsWith(line, "Start value of random number simulator")) {
            ScanFormat(Column(line, 55).c_str(), "%ld", &result.seed);
        } else if (StartsWith(line, "Pareto parameter")) {
            ReadFloat(line, 55, result.paretoParameter);
        } else if (StartsWith(line, "Wavelength of radiation")) {
            ReadFloat(line, 57, result.wavelength);
        } else if (StartsWith(line, "Background intensity")) {
            ReadFloat(line, 57, result.background);
        } else if (StartsWith(line, "Minimum value of 2theta")) {
            ReadFloat(line, 57, result.twoThetaMin);
        } else if (StartsWith(line, "Maximum value of 2theta")) {
            ReadFloat(line, 57, result.twoThetaMax);
        } else if (StartsWith(line, "Resolution in 2theta")) {
            ReadFloat(line, 57, result.twoThetaResolution);
        } else if (StartsWith(line, "Terminate optimization when controlparameter falls below")) {
            ReadFloat(line, 67, result.tLimit);
        } else if (StartsWith(line, "Coulomb interactions")) {
            if (NameIndex(line, 22, {"Ewald sum"}) == 0)
                result.ewaldFlag = 1;
        } else if (StartsWith(line, "Two-body potential")) {
            // The place in the list is the stored code: "simple repulsion" gives 0,
            // "Lennard-Jones" 1, "none" 2. New names may only be added at the end. An unknown name
            // leaves the kind as it was.
            const int potential =
                NameIndex(line, 22, {"simple repulsion", "Lennard-Jones", "none", "Hofmann intermolecular potential"});
            if (potential >= 0)
                result.potentialKind = SHORT(potential);
        } else if (StartsWith(line, "Scattering                        :")) {
            // The order fixes the codes that ReadScattering tests: 0 X-ray, 1 neutron, 2 electron.
            // The label matched above includes its padding and colon, which keeps the table title
            // "Scattering lengths" out of this branch.
            const int kind = NameIndex(line, 36, {"X-ray", "Neutron", "Electron"});
            if (kind >= 0)
                radiationKind = kind;
        } else if (StartsWith(line, "Optimization finished")) {
            if (Contains(line, "below")) {
                // The limit stands in this line only when the run ended by falling below it; it
                // then replaces a limit read from an earlier line.
                ReadFloat(line, 56, result.tLimit);
                result.endReason = 0;
            } else {
                result.endReason = 1;
            }
        } else if (StartsWith(line, "Total costfunction")) {
            ReadFloat(line, 26, result.totalCost);
        } else if (StartsWith(line, "2-body-energy")) {
            ReadFloat(line, 26, result.twoBodyEnergy);
        } else if (StartsWith(line, "R-factor")) {
            ReadFloat(line, 26, result.rFactor);
        } else if (StartsWith(line, "Best temperature factor")) {
            ReadFloat(line, 26, result.bestTempFactor);
        } else if (StartsWith(line, "Calculation finished")) {
            ReadDate(line, result.endTime);
        }
    }
}

// Reads the pair table after the header line. It needs result.potentialKind, so ReadHeader must
// have run before.
void ReadPairs(const std::vector<std::string>& lines, CDiff42ResultsInfo& result)
{
    // The search is case-sensitive: the line "Coulomb interactions" does not pass for the table
    // header.
    const int header = FindLine(lines, 0, [](const std::string& l) { return Contains(l, "Interaction"); });
    if (header < 0)
        return;
    for (int i = header + 1; i < int(lines.size()); ++i) {
        if (lines[i].empty())
            continue;
        CDiff42AtomTypePair pair;
        // The table has no end mark; the first non-empty line that does not parse as a pair ends
        // it.
        if (!pair.ParseProtocolLine(lines[i].c_str(), result.potentialKind))
            break;
        result.pairs.Add(pair);
    }
}

// Blocks fill from the first; a table longer than a result holds keeps its first blocks.
void ReadScattering(const std::vector<std::string>& lines, int radiationKind, CDiff42ResultsInfo& result)
{
    // Neutron runs have a table title of their own; X-ray and electron runs share one and differ
    // in their columns.
    const char* title = radiationKind == 1 ? "Scattering lengths" : "Scattering coefficients";
    const char* columns = radiationKind == 0 ? "El chrg" : radiationKind == 1 ? "El        bc" : "El     a1";
    if (radiationKind < 0 || radiationKind > 2)
        return;
    const int header = FindLine(lines, 0, [&](const std::string& l) { return StartsWith(l, title); });
    if (header < 0)
        return;
    for (int i = header + 1; i < int(lines.size()) && result.scatteringCount < MaxResultScatteringFactors; ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        // The column heading has to be skipped here, since it would fail the scan below and end
        // the table before its first row.
        if (StartsWith(line, columns))
            continue;
        // Room for the 15 characters that %15s admits and the terminating zero.
        char symbol[16] = {};
        float charge = -999.0f;
        float c[9];
        ScatteringFactorBlock block{};
        if (radiationKind == 0) {
            // Eleven fields make a row: symbol, charge and nine coefficients. Anything less ends
            // the table.
            if (ScanFormat(line.c_str(), "%15s %f %f %f %f %f %f %f %f %f %f", symbol, &charge, &c[0], &c[1], &c[2],
                           &c[3], &c[4], &c[5], &c[6], &c[7], &c[8]) != 11)
                break;
            // Rounds to the nearest integer, also below zero: 1.9999 gives 2 and -1.0 gives
            // floor(-0.5) = -1, where a bare cast would turn 1.9999 into 1.
            block.charge = SHORT(std::floor(double(charge) + 0.5));
        } else if (radiationKind == 1) {
            if (ScanFormat(line.c_str(), "%15s %f", symbol, &c[0]) != 2)
                break;
            // A neutron row has one value only; the other eight are filled with -999 so that the
            // copy below reads no unset numbers.
            std::fill(c + 1, c + 9, -999.0f);
            block.charge = -999;
        } else {
            if (ScanFormat(line.c_str(), "%15s %f %f %f %f %f %f %f %f %f", symbol, &c[0], &c[1], &c[2], &c[3], &c[4],
                           &c[5], &c[6], &c[7], &c[8]) != 10)
                break;
            block.charge = -999;
        }
        block.element = SHORT(ElementSymbolToNumber(symbol));
        for (int k = 0; k < 9; ++k)
            block.coefficients[k] = c[k];
        result.scatteringFactors[result.scatteringCount++] = block;
    }
}

void ReadSteps(const std::vector<std::string>& lines, CDiff42ResultsInfo& result)
{
    const int header = FindLine(lines, 0, [](const std::string& l) {
        return StartsWith(l, "Steps    % finished   costfunction   R-factor [%]");
    });
    if (header < 0)
        return;
    for (int i = header + 1; i < int(lines.size()); ++i) {
        // A run that cools in cycles says between two levels where a cycle ended and how it goes on;
        // a run with molecules where its replicas started and ended, what the polish of their lowest
        // and coldest configurations kept and which cools on.
        if (lines[i].empty() || StartsWith(lines[i], "Cycle ") || StartsWith(lines[i], "Reheated from ") ||
            StartsWith(lines[i], "Cooling on from ") || StartsWith(lines[i], "Replicas"))
            continue;
        tagDIFF42STEPINFO step;
        // Set before the scan because the fifth column is optional: a row "100 5.0 1.25 42.5"
        // yields four fields, is accepted and keeps -999 here.
        step.controlParameter = -999.0f;
        if (ScanFormat(lines[i].c_str(), "%ld %f %f %f %f", &step.stepNumber, &step.percentFinished, &step.cost,
                       &step.rFactor, &step.controlParameter) < 4)
            break;
        result.steps.Add(step);
    }
}

// The integer at the column of the line; 0 when there is none.
int IntegerAt(const std::string& line, int column, size_t length = std::string::npos)
{
    // strtol skips leading blanks and stops at the first character that is no digit, so a blank
    // field gives 0. The length keeps it from running on into the next column's number when the
    // field is empty.
    const std::string part = Column(line, size_t(column)).substr(0, length);
    return int(std::strtol(part.c_str(), nullptr, 10));
}

// Returns the index where the search for the reflection table starts.
int ReadFinalConfiguration(const std::vector<std::string>& lines, const CStringArray& untrimmed,
                           CDiff42ResultsInfo& result)
{
    // The cell is looked for after this title, so that a cell block printed earlier in the
    // protocol is not taken for the final one.
    const int final = FindLine(lines, 0, [](const std::string& l) { return StartsWith(l, "Final configuration:"); });
    const int k = FindLine(lines, final < 0 ? 1 : final + 1,
                           [](const std::string& l) { return Contains(l, "alpha    beta   gamma"); });
    const int count = int(lines.size());
    // Without a cell heading neither cell, symbol nor atoms are read, but the reflection search
    // still gets a start: the title's line, or 0 when there is no title.
    if (k < 0)
        return std::max(final, 0);
    if (k + 1 < count)
        ScanFormat(lines[k + 1].c_str(), "%f %f %f %f %f %f", &result.cell[0], &result.cell[1], &result.cell[2],
                   &result.cell[3], &result.cell[4], &result.cell[5]);
    if (k + 3 < count) {
        // Column 16 counts from the true start of the line, so the untrimmed text is used. Both
        // lists have the same indices because ReadProtocol adds one trimmed line for each original
        // line.
        const std::string symbol = TrimmedRight(Column(untrimmed[k + 3].GetString(), 16));
        // string::copy writes no terminating zero, so the array is cleared first and at most
        // ResultSymbolSize - 1 characters are copied.
        std::fill(std::begin(result.spaceGroupSymbol), std::end(result.spaceGroupSymbol), 0);
        symbol.copy(result.spaceGroupSymbol, ResultSymbolSize - 1);
    }
    const int header = FindLine(lines, k + 2, [](const std::string& l) { return Contains(l, "no:  el:  chrg:"); });
    if (header < 0)
        return std::max(final, 0);
    const std::string headerLine = untrimmed[header].GetString();
    const size_t fixedAt = headerLine.find("fixed:");
    const size_t rigidAt = headerLine.find("rigid no:");
    // Both columns are optional. With -1 an atom gets no fixed flag and the rigid body number -1.
    const int fixedColumn = fixedAt == std::string::npos ? -1 : int(fixedAt);
    const int rigidColumn = rigidAt == std::string::npos ? -1 : int(rigidAt);
    for (int i = header + 1; i < count; ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        int number, multiplicity;
        char symbol[16] = {};
        char letter = 0;
        float charge, x, y, z;
        // "%d%c" splits the site "4a" into multiplicity 4 and letter 'a'. All eight fields are
        // required; the running number is only read to get past it.
        if (ScanFormat(line.c_str(), "%d %15s %f %d%c %f %f %f", &number, symbol, &charge, &multiplicity, &letter, &x,
                       &y, &z) != 8)
            break;
        // An atom of no known element cannot be taken into a structure.
        const int element = ElementSymbolToNumber(symbol);
        // Stops the table and keeps the atoms before it. The check must precede the cast to BYTE,
        // which would turn -1 into 255.
        if (element < 0)
            break;
        tagDIFF42RESULTPARM atom;
        atom.element = BYTE(element);
        atom.multiplicity = BYTE(multiplicity);
        atom.wyckoff = letter;
        // Six is the width of the heading "fixed:"; any non-zero number in that field sets the
        // flag.
        atom.siteFlags = fixedColumn > 0 && IntegerAt(line, fixedColumn, 6) != 0 ? 16 : 0;
        atom.charge = charge;
        atom.x = x, atom.y = y, atom.z = z;
        atom.rigidBody = rigidColumn > 0 ? IntegerAt(line, rigidColumn) : -1;
        result.atoms.Add(atom);
    }
    return std::max(final, 0);
}

void ReadReflections(const std::vector<std::string>& lines, int from, int dataKind, CDiff42ResultsInfo& result)
{
    const bool amplitudes = dataKind == 1;
    const char* title = amplitudes ? "|Fcalc|" : "2theta(min)";
    // Starting at the index from ReadFinalConfiguration keeps a like text further up from being
    // taken for the table heading.
    const int header = FindLine(lines, from, [&](const std::string& l) { return Contains(l, title); });
    if (header < 0)
        return;
    // Set only once a table is found, so a protocol without one leaves the kind untouched.
    result.reflectionListKind = amplitudes ? 1 : 0;
    for (int i = header + 1; i < int(lines.size()); ++i) {
        if (lines[i].empty())
            continue;
        CRefl refl;
        if (amplitudes) {
            int h, k, l, multiplicity;
            float d, fCalc, fObs;
            if (ScanFormat(lines[i].c_str(), "%d %d %d %d %f %f %f", &h, &k, &l, &multiplicity, &d, &fCalc, &fObs) != 7)
                break;
            refl.h = SHORT(h), refl.k = SHORT(k), refl.l = SHORT(l), refl.multiplicity = SHORT(multiplicity);
            refl.d = d, refl.fCalc = fCalc, refl.fObs = fObs;
        } else {
            float low, high, iCalc, iObs;
            // %*f passes over a fifth column without counting it, so four is the full count
            // whether or not that column is there.
            if (ScanFormat(lines[i].c_str(), "%f %f %f %f %*f", &low, &high, &iCalc, &iObs) != 4)
                break;
            // The upper end of the 2theta range is kept negated, as in a peak list.
            refl.twoThetaCalc = low, refl.twoThetaObs = -high, refl.iCalc = iCalc, refl.iObs = iObs;
        }
        result.reflections.Add(refl);
    }
}

}  // namespace

// Builds the result in a local object and changes the document's own members only at the end.
// Missing tables do not stop it: the result is added with whatever was found. Returns the index of
// the new result, or -1 for an empty protocol.
int CDiff42::ReadProtocol(const CStringArray& lines, int kind)
{
    if (lines.IsEmpty())
        return -1;
    CDiff42ResultsInfo result;
    result.protocolLines.Copy(lines);
    result.optSpeed = optSpeed;
    // The last decimal digit is the kind, so 12 gives 2, electrons. It holds unless the protocol
    // names another kind.
    int radiationKind = radiationCode % 10;

    std::vector<std::string> trimmed;
    trimmed.reserve(size_t(lines.GetSize()));
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        trimmed.push_back(TrimmedRight(TrimmedLeft(lines[i])));

    // The header comes first: ReadPairs depends on the potential kind and ReadScattering on the
    // radiation kind it finds.
    ReadHeader(trimmed, result, radiationKind);
    ReadPairs(trimmed, result);
    ReadScattering(trimmed, radiationKind, result);
    ReadSteps(trimmed, result);
    const int reflectionsFrom = ReadFinalConfiguration(trimmed, lines, result);
    ReadReflections(trimmed, reflectionsFrom, dataKind, result);

    // Counted up before use, so that the new result's run number and the shown configuration are
    // the same number.
    ++runCounter;
    result.runNumber = runCounter;
    shownConfiguration = runCounter;
    result.startRun = startConfiguration;
    result.radiationCode = radiationCode;
    result.kind = SHORT(kind);
    // The document takes over the R-factor of the run just read.
    rFactor = result.rFactor;
    return int(results.Add(result));
}
