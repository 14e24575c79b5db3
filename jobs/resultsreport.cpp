// The results of a job as rich text for the results data sheet (a formatted report per run or
// the run's protocol), and the ranking of the results.
#include "diff42.h"

#include "model/base/elements.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The limit lies well above the mark of -999, so no exact float comparison is needed. A NaN fails
// the test and counts as defined.
bool IsUndefined(float value)
{
    return value <= UndefinedValueLimit;
}

// Outside text (protocol lines, symbols) as rich text: backslash and braces escaped, bytes above
// 127 as \'hh.
CString EscapedRtf(const char* text)
{
    CString out;
    // Read as unsigned, since a plain char may be signed: the byte C5 would then be negative and
    // miss the test for values above 127. Here it comes out as \'c5.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\\' || *p == '{' || *p == '}') {
            out += '\\';
            out += char(*p);
        } else if (*p > 127) {
            out.AppendFormat("\\'%02x", unsigned(*p));
        } else {
            out += char(*p);
        }
    }
    return out;
}

// The element's symbol without a trailing blank; empty for no element.
CString Symbol(int element)
{
    char buffer[4] = {};
    if (element < 0 || element >= 110)
        return CString();
    ElementNumberToSymbol(buffer, element);
    CString symbol(buffer);
    symbol.TrimRight();
    return symbol;
}

// A float truncated to an int the way a cast does, kept inside the int's range.
int Truncated(double value)
{
    // Converting a double outside the int range is undefined in C++, so both ends are cut off
    // first. The negated comparison is also true for NaN, which becomes 0.
    if (!(value > -2147483648.0))
        return std::isnan(value) ? 0 : INT_MIN;
    return value < 2147483647.0 ? int(value) : INT_MAX;
}

// Printed to 12 characters in all: as many decimals as "%6.5f" leaves room for.
CString CoefficientText(double coefficient)
{
    const float value = float(coefficient);
    CString probe, text;
    probe.Format("%6.5f", double(value));
    // The probe's length tells how many characters stand before the point, and each one beyond the
    // first costs a decimal, so the result stays seven characters wide. 2.31 has a probe of 7 and
    // gets 5 decimals, 2.31000; -0.5 has a probe of 8 and gets 4, -0.5000. With six or more
    // characters before the point no decimals are left.
    const int precision = std::max(12 - probe.GetLength(), 0);
    text.Format("%*.*f", 7, precision, double(value));
    return text;
}

// The format must take six ints in the order day, month, year, hour, minute, second, while
// SplitRunDateTime delivers the year first.
void AppendDate(CString& text, const char* format, const RunDateTime& time)
{
    int p[6];
    SplitRunDateTime(time, p);
    text.AppendFormat(format, p[2], p[1], p[0], p[3], p[4], p[5]);
}

// The fallback covers 0 as well as an unset or unknown kind, and is passed in because the report
// words it differently in its two places.
const char* PotentialName(int potential, const char* otherwise)
{
    switch (potential) {
    case 3:
        return "Hofmann intermolecular potential";
    case 2:
        return "none";
    case 1:
        return "Lennard-Jones";
    default:
        return otherwise;
    }
}

}  // namespace

void CDiff42ResultsInfo::AppendProtocolRtf(CString& text) const
{
    for (INT_PTR i = 0; i < protocolLines.GetSize(); ++i) {
        text += EscapedRtf(protocolLines[i].GetString());
        text += "\\par \n";
    }
}

// Appends a fragment without an RTF header, so the caller's document has to supply the font table.
// A literal percent sign is doubled only in strings that go through AppendFormat, as in the
// R-factor line near the end; headings added with += carry a single one. Text that comes from
// outside must pass through EscapedRtf, or a brace in it would upset the group structure.
void CDiff42ResultsInfo::AppendReportRtf(CString& text) const
{
    AppendDate(text, "\\par \\b Calculation started %2.2d.%2.2d.%4.4d, %2.2d:%2.2d:%2.2d\\b0 \\par \\par\n", startTime);

    text += "\\b \\ul Parameters used in optimization\\ul0 \\b0 \\par\n";
    text.AppendFormat("\\par\\pard\\tx5040 Start value of random number simulator (\\i seed\\i0 )\\tab %2d\n",
                      int(seed));
    text.AppendFormat("\\par\\pard\\tx5040 Optimization speed (\\i optspeed\\i0 )\\tab %2d\n", int(optSpeed));
    text.AppendFormat("\\par\\pard\\tx5040 Pareto parameter for costfunction (\\i alpha\\i0 )\\tab %8.6f\\par \n",
                      double(paretoParameter));

    text += "\\par \\b Potential used for calculation of potential energy:\\b0 \\par \n";
    if (ewaldFlag == 1)
        text.AppendFormat("\\par\\pard\\tx3600 Coulomb interactions:\\tab %s\n", "Ewald sum");
    text.AppendFormat("\\par\\pard\\tx3600 Two-body potential:\\tab %s\n",
                      PotentialName(potentialKind, "simple repulsion"));
    text += "\\par \n";
    text.AppendFormat("\\par \\b Parameters for %s potential:\\par \n", PotentialName(potentialKind, "repulsion"));

    if (potentialKind == 0) {
        text += "\\par\\pard\\tx3600 \\b Interaction\\tab min. distance [\\'C5]\\b0 \n";
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
            const CDiff42AtomTypePair& p = pairs[i];
            // The strings Symbol returns live until the end of the whole statement, so the
            // pointers taken from them hold through the call.
            text.AppendFormat("\\par\\pard\\tx3600 %2s(%4.1f) - %2s(%4.1f)\\tab %8.6f\n",
                              Symbol(p.element1).GetString(), double(p.charge1), Symbol(p.element2).GetString(),
                              double(p.charge2), double(p.repulsionDistance));
        }
    } else if (potentialKind == 1) {
        text += "\\par\\pard\\tx3600\\tx5400 \\b Interaction\\tab A\\tab C \\b0 \n";
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
            const CDiff42AtomTypePair& p = pairs[i];
            text.AppendFormat("\\par\\pard\\tx3600\\tx5400 %2s(%4.1f) - %2s(%4.1f)\\tab %8.6lf\\tab %8.6lf\n",
                              Symbol(p.element1).GetString(), double(p.charge1), Symbol(p.element2).GetString(),
                              double(p.charge2), p.ljA, p.ljC);
        }
    }
    text += "\\par ";

    // The code packs two choices: the last digit is the radiation, the tens are the intensity
    // corrections handled by the switch further down. 12 means electrons with the Lorentz
    // correction only. An unset -999 gives -9 here, so the scattering section is left out.
    const int radiation = radiationCode % 10;
    if (radiation >= 0 && radiation <= 2) {
        text += "\\par \\b Parameters for calculation and comparison of powder diffraction patterns:\\b0 \\par \n";
        text.AppendFormat("\\par Scattering:\\tab %s\n", radiation == 0   ? "X-ray"
                                                         : radiation == 1 ? "Neutron"
                                                                          : "Electron");
        if (radiation == 1) {
            text += "\\par Scattering lengths (bc) [10{\\super -14} m]:\\par \n";
            text += "\\par\\pard\\tx1000 \\b El\\tab bc\\b0 \n";
            for (int i = 0; i < scatteringCount; ++i)
                text.AppendFormat("\\par\\pard\\tx1000 %s\\tab %6.5f\n",
                                  Symbol(scatteringFactors[i].element).GetString(),
                                  scatteringFactors[i].coefficients[0]);
        } else if (radiation == 0 || scatteringCount > 0) {
            // X-ray runs reach this table even without blocks, electron runs only when the result
            // holds some; an electron run without them gets the note on the Mott-Bethe formula
            // instead.
            text += "\\par Scattering coefficients:\\par \n";
            // The heading and the rows both begin with this string, so their columns line up. The
            // X-ray form has ten stops for eleven columns; the electron form has no charge column
            // and needs nine stops for ten.
            const char* tabs =
                radiation == 0
                    ? "\\par\\pard\\tx400\\tx1000\\tx2000\\tx3000\\tx4000\\tx5000\\tx6000\\tx7000\\tx8000\\tx9000"
                    : "\\par\\pard\\tx400\\tx1400\\tx2400\\tx3400\\tx4400\\tx5400\\tx6400\\tx7400\\tx8400";
            text += tabs;
            text +=
                radiation == 0
                    ? " \\b El\\tab chrg\\tab a1\\tab b1\\tab a2\\tab b2\\tab a3\\tab b3\\tab a4\\tab b4\\tab c\\b0 \n"
                    : " \\b El\\tab a1\\tab b1\\tab a2\\tab b2\\tab a3\\tab b3\\tab a4\\tab b4\\tab c\\b0 \n";
            for (int i = 0; i < scatteringCount; ++i) {
                const ScatteringFactorBlock& block = scatteringFactors[i];
                text += tabs;
                text.AppendFormat(" %s", Symbol(block.element).GetString());
                if (radiation == 0)
                    text.AppendFormat("\\tab %4.1f", double(block.charge));
                for (double c : block.coefficients)
                    text.AppendFormat("\\tab %-7s", CoefficientText(c).GetString());
            }
        } else {
            text +=
                "\\par Atomic scattering factors for electron diffraction are calculated from the\n"
                "\\par corresponding X-ray factors using the Mott-Bethe-formula.\n";
        }
    }

    text += "\\par \n";
    switch (radiationCode / 10) {
    case 0:
        text += "\\par Lorentz- and Polarization-correction are applied in intensity calculation.\n";
        break;
    case 1:
        text += "\\par Only Lorentz-correction is applied in intensity calculation.\n";
        break;
    case 2:
        text += "\\par Only Polarization-correction is applied in intensity calculation.\n";
        break;
    default:
        text += "\\par No Lorentz- or Polarization-correction is applied in intensity calculation.\n";
    }

    text += "\\par \n";
    text.AppendFormat("\\par\\pard\\tx3600 Wavelength of radiation [\\'C5]\\tab %8.6f\n", double(wavelength));
    text.AppendFormat("\\par\\pard\\tx3600 Geometry of diffractometer\\tab %s\n", "Debye-Scherrer");
    text.AppendFormat("\\par\\pard\\tx3600 Background intensity\\tab %8.6f\n", double(background));
    text.AppendFormat("\\par\\pard\\tx3600 Minimum value of 2theta [\\'B0]\\tab %9.6f\n", double(twoThetaMin));
    text.AppendFormat("\\par\\pard\\tx3600 Maximum value of 2theta [\\'B0]\\tab %9.6f\n", double(twoThetaMax));

    text += "\\par \n";
    text.AppendFormat("\\par Terminate optimization when controlparameter falls below: \\i tlimit\\i0 = %8.6f\\par \n",
                      double(tLimit));

    if (kind == 0) {
        text += "\\par \\b \\i Pareto optimization:\\i0 \\b0 \\par \n";
        text +=
            "\\par\\pard\\tx1440\\tx2880\\tx4320\\tx5760\\b Steps\\tab % finished\\tab costfunction\\tab R-factor "
            "[%]\\tab controlparameter\\b0 \n";
        for (INT_PTR i = 0; i < steps.GetSize(); ++i) {
            const tagDIFF42STEPINFO& s = steps[i];
            // The percentage is cut, not rounded, so 99.7 shows as 99 and 100 appears only once it
            // is reached.
            text.AppendFormat(
                "\\par\\pard\\tx1440\\tx2880\\tx4320\\tx5760 %d\\tab %d\\tab %8.6f\\tab %5.1f\\tab %8.6f\n",
                int(s.stepNumber), Truncated(s.percentFinished), double(s.cost), double(s.rFactor),
                double(s.controlParameter));
        }
    } else if (kind == 1) {
        text += "\\par \\b \\i Local optimization:\\i0 \\b0 \\par \n";
        text +=
            "\\par\\pard\\tx1440\\tx2880\\tx4320\\b Steps\\tab % finished\\tab costfunction\\tab R-factor [%]\\b0 \n";
        for (INT_PTR i = 0; i < steps.GetSize(); ++i) {
            const tagDIFF42STEPINFO& s = steps[i];
            text.AppendFormat("\\par\\pard\\tx1440\\tx2880\\tx4320 %d\\tab %d\\tab %8.6f\\tab %5.1f\n",
                              int(s.stepNumber), Truncated(s.percentFinished), double(s.cost), double(s.rFactor));
        }
    }

    text += "\\par \n";
    // The unset value -1 prints neither sentence, so the report then says nothing about how the
    // run ended.
    if (endReason == 0)
        text.AppendFormat("\\par Optimization finished. Controlparameter has fallen below %8.6f\n", double(tLimit));
    else if (endReason == 1)
        text += "\\par Optimization finished by user.\n";

    text += "\\par \n";
    text += "\\par \\b \\ul Final configuration\\ul0 \\b0 \\par \n";
    text += "\\par \\b \\i Unit cell dimensions\\i0 \\b0 \n";
    // In the order of the cell array. The letters a, b and g in font 4 read as the Greek angle
    // names only if the document's font table gives that number to a symbol font.
    static const char* const cellLines[6] = {
        "\\par\\pard\\tx2880 a [\\'C5]\\tab %6.4f\n",        "\\par\\pard\\tx2880 b [\\'C5]\\tab %6.4f\n",
        "\\par\\pard\\tx2880 c [\\'C5]\\tab %6.4f\n",        "\\par\\pard\\tx2880 {\\f4 a} [\\'B0]\\tab %6.4f\n",
        "\\par\\pard\\tx2880 {\\f4 b} [\\'B0]\\tab %6.4f\n", "\\par\\pard\\tx2880 {\\f4 g} [\\'B0]\\tab %6.4f\n"};
    for (int i = 0; i < 6; ++i)
        text.AppendFormat(cellLines[i], double(cell[i]));
    text += "\\par \n";
    // One byte longer than the field and zeroed, so the copy ends in a zero even when the symbol
    // fills all 16 bytes.
    char symbol[ResultSymbolSize + 1] = {};
    std::copy_n(spaceGroupSymbol, ResultSymbolSize, symbol);
    text.AppendFormat("\\par\\pard\\tx2880 Space-group:\\tab %s\n", EscapedRtf(symbol).GetString());
    text += "\\par \n";

    text.AppendFormat("\\par \\b \\i %d atoms in asymmetric unit\\i0 \\b0 \n", int(atoms.GetSize()));
    text +=
        "\\par\\pard\\tx720\\tx1440\\tx2160\\tx2880\\tx4320\\tx5760\\tx7200\\tx8640 \\b nr\\tab el\\tab chrg\\tab "
        "pos\\tab x\\tab y\\tab z\\tab fixed\\tab rigid no.\\b0 \n";
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        const tagDIFF42RESULTPARM& a = atoms[i];
        // A string of one character, so that the letter can be escaped. Multiplicity 4 with the
        // letter a prints 4a; a letter of 0 makes the string empty and leaves just the 4.
        const char letter[2] = {a.wyckoff, 0};
        CString rigid = " ";
        if (a.rigidBody >= 0)
            rigid.Format("%d", int(a.rigidBody) + 1);
        text.AppendFormat(
            "\\par\\pard\\tx720\\tx1440\\tx2160\\tx2880\\tx4320\\tx5760\\tx7200\\tx8640 %d\\tab %s\\tab "
            "%3.1f\\tab %d%s\\tab %7.5f\\tab %7.5f\\tab %7.5f\\tab %s\\tab %s\n",
            int(i + 1), Symbol(a.element).GetString(), double(a.charge), int(a.multiplicity),
            EscapedRtf(letter).GetString(), double(a.x), double(a.y), double(a.z), (a.siteFlags & 16) ? "1" : " ",
            rigid.GetString());
    }
    text += "\\par \n";

    if (!connectivity.IsEmpty()) {
        text += "\\par \\b \\i Covalent bonds between atoms\\i0 \\b0 \n";
        text += "\\par\\pard\\tx720\\tx1440\\tx2160\\tx2880 \\b no.\\tab and\\tab no.\\tab in cell\\b0 \n";
        for (INT_PTR i = 0; i < connectivity.GetSize(); ++i) {
            const tagDIFF42RESULTCONN& c = connectivity[i];
            // Stored atom numbers count from 0, while the atom table above numbers its rows from
            // 1, hence the + 1 on both ends of the bond.
            text.AppendFormat("\\par\\pard\\tx720\\tx1440\\tx2160\\tx2880 %d\\tab -\\tab %d\\tab (%2d,%2d,%2d)\n",
                              int(c.firstAtom) + 1, int(c.secondAtom) + 1, int(c.translation[0]), int(c.translation[1]),
                              int(c.translation[2]));
        }
        text += "\\par \n";
    }

    if (!reflections.IsEmpty()) {
        text += "\\par \\b \\i Powder diffraction pattern (peak list)\\i0 \\b0 \\par \n";
        // With kind 0 an entry is an interval of 2theta rather than a reflection: twoThetaCalc
        // holds the lower end and twoThetaObs the upper end negated, which the minus sign below
        // turns back. Stored values of 10.5 and -10.8 print as 10.500 and 10.800. Any other kind,
        // -1 included, takes the table with h, k and l.
        if (reflectionListKind == 0) {
            text +=
                "\\par\\pard\\tx1440\\tx2880\\tx4320 \\b 2theta(min)\\tab 2theta(max)\\tab I(calc)\\tab I(exp)\\tab "
                "D(I)\\b0 \n";
            for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
                const CRefl& r = reflections[i];
                text.AppendFormat(
                    "\\par\\pard\\tx1440\\tx2880\\tx4320 %7.3f\\tab %7.3f\\tab %5.1f\\tab %5.1f\\tab %4.1f\n",
                    r.twoThetaCalc, -r.twoThetaObs, r.iCalc, r.iObs, r.iObs - r.iCalc);
            }
        } else {
            text += "\\par \\i Selected peaks:\\i0 \\par \n";
            text +=
                "\\par\\pard\\tx480\\tx960\\tx1440\\tx1920\\tx2640\\tx3360 \\b h\\tab k\\tab l\\tab mul\\tab d\\tab "
                "|Fcalc|\\tab |Fexp|\\tab D(|F|)\\b0 \n";
            for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
                const CRefl& r = reflections[i];
                text.AppendFormat(
                    "\\par\\pard\\tx480\\tx960\\tx1440\\tx1920\\tx2640\\tx3360 %d\\tab %d\\tab %d\\tab "
                    "%d\\tab %5.3f\\tab %5.1f\\tab %5.1f\\tab %5.1f\n",
                    int(r.h), int(r.k), int(r.l), int(r.multiplicity), r.d, r.fCalc, r.fObs, r.fCalc - r.fObs);
            }
        }
    }

    text += "\\par \n";
    text += "\\par \\b Costfunction after optimization\\b0 \n";
    text.AppendFormat("\\par\\pard\\tx2880 Total costfunction\\tab %7.4f\n", double(totalCost));
    text.AppendFormat("\\par\\pard\\tx2880 2-body-energy [eV/atom]\\tab %7.4f\n", double(twoBodyEnergy));
    text.AppendFormat("\\par\\pard\\tx2880 R-factor [%%]\\tab %7.4f\\par \n", double(rFactor));
    text.AppendFormat("\\par\\pard\\tx2880 Best temperature factor\\tab %4.2f\\par \n", double(bestTempFactor));

    int end[6];
    SplitRunDateTime(endTime, end);
    // A difference that is not finite counts as 0. The limit of 1e7 days keeps the hours within an
    // int, at 240 million. Hours do not wrap after a day: 1.25 days is 108000 seconds and prints
    // as 30:00:00.
    const double elapsedDays = std::isfinite(endTime.date - startTime.date) ? endTime.date - startTime.date : 0.0;
    const long long elapsed = std::llround(std::clamp(elapsedDays, -1.0e7, 1.0e7) * 86400.0);
    text.AppendFormat(
        "\\par \\b Calculation finished %2.2d.%2.2d.%4.4d, %2.2d:%2.2d:%2.2d. Elapsed time: "
        "%2.2d:%2.2d:%2.2d\\b0 \\par \\par\n",
        end[2], end[1], end[0], end[3], end[4], end[5], int(elapsed / 3600), int(elapsed / 60 % 60), int(elapsed % 60));
    text += "\\par ";
}

int CDiff42::AppendResultsRtf(CString& text, int runFilter, BOOL formatted) const
{
    for (INT_PTR i = 0; i < results.GetSize(); ++i) {
        const CDiff42ResultsInfo& result = results[i];
        // A negative filter lets every result through. The heading counts positions in the list,
        // not run numbers, so a filtered result keeps the number it has in the full list.
        if (runFilter >= 0 && result.runNumber != runFilter)
            continue;
        text.AppendFormat("\\b \\ul Calculation number %d\\ul0 \\b0 \\par \n", int(i + 1));
        if (formatted) {
            result.AppendReportRtf(text);
        } else {
            text += "\\par ";
            result.AppendProtocolRtf(text);
            text += "\\par \\par ";
        }
    }
    // These notes follow the job's state whatever the filter is. The running calculation gets the
    // number it would have as the next entry, 4 after three results.
    if (jobState == GlobalRunning || jobState == LocalRunning)
        text.AppendFormat("\\b \\i Calculation number %d in progress...\\i0 \\b0 \\par \n", int(results.GetSize() + 1));
    // A run stopped on request or cut off (a document saved while its engine ran) says so, and
    // how it goes on.
    else if (jobState == GlobalStopped || jobState == LocalStopped)
        text += "\\b \\i The run was stopped before it finished; Start Solution resumes it.\\i0 \\b0 \\par \n";
    // The size of the whole list, not the number of results appended, so a filter that matches
    // nothing does not make it 0.
    return int(results.GetSize());
}

int CDiff42::RankResults()
{
    const INT_PTR n = results.GetSize();
    // Old ranks have to be cleared first, because the selection below takes a result with rank 0
    // or more as already placed.
    for (INT_PTR i = 0; i < n; ++i) {
        results[i].reservedRank = -1;
        results[i].rank = -1;
        results[i].rankingKey = results[i].rFactor;
    }
    const auto weightedCost = [](const CDiff42ResultsInfo& r) {
        return (1.0f - r.paretoParameter) * r.totalCost + r.paretoParameter * r.rFactor;
    };
    // Undefined R-factors come after every defined one; keys of 999 and more are never ranked.
    const auto before = [](const CDiff42ResultsInfo& a, const CDiff42ResultsInfo& b) {
        if (IsUndefined(a.rankingKey) != IsUndefined(b.rankingKey))
            return !IsUndefined(a.rankingKey);
        return a.rankingKey < b.rankingKey;
    };
    // Each pass gives the next rank to the best result still unranked, so the work grows with the
    // square of the list. R-factors of 12, 8 and 8 with weighted costs of 5, 3 and 2 get the ranks
    // 2, 1 and 0.
    for (int r = 0; r < n; ++r) {
        CDiff42ResultsInfo* choice = nullptr;
        for (INT_PTR i = 0; i < n; ++i) {
            CDiff42ResultsInfo& candidate = results[i];
            // Written as a negation so that a NaN key is passed over too.
            if (candidate.rank >= 0 || !(candidate.rankingKey < 999.0f))
                continue;
            // The weighted cost decides only when neither key comes before the other. The strict
            // comparison leaves a full tie with the result that is earlier in the list.
            if (!choice || before(candidate, *choice) ||
                (!before(*choice, candidate) && weightedCost(candidate) < weightedCost(*choice)))
                choice = &candidate;
        }
        // No candidate is left, and the results passed over keep rank -1.
        if (!choice)
            break;
        choice->rank = SHORT(r);
    }
    return int(n);
}

// Both ends are included. With last at or below first, first comes back without any result being
// read; otherwise the whole range must exist in the list. When all costs in the range are
// undefined, first is returned as well, so the answer does not prove that its cost is defined.
int CDiff42::FindLowestCostResult(int first, int last) const
{
    int choice = first;
    for (int i = first + 1; i <= last; ++i) {
        const float cost = results[i].totalCost;
        if (IsUndefined(cost))
            continue;
        // A cost of -999 would win a plain comparison, so an undefined starting entry gives way to
        // the first defined one. Costs of -999, 4, 3 and 3 choose the third entry, since the
        // strict comparison keeps the earlier of two equal ones.
        if (IsUndefined(results[choice].totalCost) || cost < results[choice].totalCost)
            choice = i;
    }
    return choice;
}
