// The export texts of a pattern's reflections and peaks.
#include "powder.h"

#include "model/base/cell.h"

#include "model/base/programversiontext.h"
#include "platform/core/ctime.h"

#include <cmath>

namespace {

// Fields hold exactly this value when they carry no result. A float member widened to double still
// equals it, because -999 has an exact binary form, so IsSet can compare without a tolerance.
constexpr double Undefined = -999.0;
constexpr double DefinedAbove = -900.0;  // the CIF loops' bound for a defined amplitude

// The caller passes these letters as plain int codes. The two lists and the CIF loop serve
// reflections or peaks by origin, the peak list text serves reflections alone, and the remaining
// codes write h k l rows from the reflections whatever the origin.
enum ExportFormat {
    TwoThetaList = '@',
    CifLoop = 'A',
    PeakListText = 'B',
    SquaredAmplitudes = 'C',
    Amplitudes = 'E',
    DSpacingList = 'F',
    SquaredAmplitudesFixed = 'H',
    AmplitudesFixed = 'I',
    Intensities = 'J',
};

bool IsSet(double value)
{
    return value != Undefined;
}

double ReflectionIntensity(const CRefl& r, int calculated, int relative)
{
    if (calculated)
        return relative ? r.iCalcRel : r.iCalc;
    return relative ? r.iObsRel : r.iObs;
}

// d of a 2Theta position with the pattern's wavelength, in single precision; false outside
// 0.1 to 179.9 degrees.
bool PeakDSpacing(float twoTheta, float wavelength, float& d)
{
    // The bounds also turn away the -999 of an unset position and keep the sine well away from 0.
    if (twoTheta < 0.1f || twoTheta > 179.9f)
        return false;
    // Bragg's law with the angle turned from degrees to radians: a wavelength of 1.5406 at 2Theta
    // 30 gives 0.7703 / sin(15 degrees), about 2.976.
    d = (wavelength / 2.0f) / std::sin(twoTheta / 2.0f * 0.01745329238474369f);
    return true;
}

void AddLine(CStringArray& lines, const CString& line)
{
    lines.Add(line);
}

}  // namespace

// Origin 0 exports reflections, any other value peaks. The lines are emptied first, while notes
// are only appended to, so earlier notes of the caller stay. The result is the number of entries
// in lines, 0 for an unknown format.
int CPowder::WriteDiffractionData(int origin, int calculated, int relative, int format, CStringArray& lines,
                                  const char* title, const CCell* cell, CStringArray& notes) const
{
    lines.RemoveAll();
    lines.SetSize(0, 32);
    CString line;
    switch (format) {
    case TwoThetaList:
    case DSpacingList: {
        const char* layout = format == TwoThetaList ? "%8.3f %14.1f" : "%8.5f %14.1f";
        if (origin == 0) {
            for (INT_PTR i = 0; i < calcReflections.GetSize(); ++i) {
                const CRefl& r = calcReflections[i];
                // The d-spacing belongs to the reflection itself, so calculated affects only the
                // 2Theta column and the intensity.
                const double x = format == DSpacingList ? r.d : calculated ? r.twoThetaCalc : r.twoThetaObs;
                const double intensity = ReflectionIntensity(r, calculated, relative);
                if (!IsSet(x) || !IsSet(intensity))
                    continue;
                line.Format(layout, x, intensity);
                AddLine(lines, line);
            }
            break;
        }
        // In a 2Theta list x passes through unchanged. In a d list PeakDSpacing overwrites it, and
        // a peak outside its range gets no line.
        auto writePeak = [&](float twoTheta, float intensity) {
            float x = twoTheta;
            if (format == DSpacingList && !PeakDSpacing(twoTheta, lambda1, x))
                return;
            line.Format(layout, x, intensity);
            AddLine(lines, line);
        };
        // Observed peaks come from the measured list, calculated ones from the assigned peaks,
        // where overlapping reflections may share one block.
        if (!calculated) {
            for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i) {
                const CPeakObs& p = observedPeaks[i];
                if (IsSet(p.twoTheta) && IsSet(p.intensity))
                    writePeak(p.twoTheta, p.intensity);
            }
            break;
        }
        for (INT_PTR i = 0; i < assignedPeaks.GetSize(); ++i) {
            const CPeak& p = assignedPeaks[i];
            if (!IsSet(p.twoThetaCalc) || !IsSet(p.intensityCalc))
                continue;
            float position = p.twoThetaCalc;
            // A block keeps its lower end in twoThetaCalc and its upper end negated in
            // twoThetaObs. The list has room for one position, so the middle is written and the
            // note records the replacement: 20.100 and -20.300 give 20.200.
            if (p.IsBlock()) {
                const float upper = -p.twoThetaObs;
                position = (p.twoThetaCalc + upper) / 2.0f;
                CString note;
                note.Format("%5.3f .. %5.3f  ===>  %5.3f", p.twoThetaCalc, upper, position);
                notes.Add(note);
            }
            writePeak(position, p.intensityCalc);
        }
        break;
    }
    case CifLoop:
        if (origin == 0) {
            // The columns are settled before any row is written, since a CIF loop needs the same
            // number of values in each row as names in its header. One defined amplitude is enough
            // to open its column.
            bool anyCalc = false, anyObs = false;
            for (INT_PTR i = 0; i < calcReflections.GetSize(); ++i) {
                anyCalc = anyCalc || calcReflections[i].fCalc > DefinedAbove;
                anyObs = anyObs || calcReflections[i].fObs > DefinedAbove;
            }
            AddLine(lines, "loop_");
            AddLine(lines, "_refln_index_h");
            AddLine(lines, "_refln_index_k");
            AddLine(lines, "_refln_index_l");
            if (anyCalc)
                AddLine(lines, "_refln_F_squared_calc");
            if (anyObs) {
                AddLine(lines, "_refln_F_squared_meas");
                AddLine(lines, "_refln_F_squared_sigma");
            }
            AddLine(lines, "_refln_symmetry_multiplicity");
            AddLine(lines, "_refln_include_status");
            for (INT_PTR i = 0; i < calcReflections.GetSize(); ++i) {
                const CRefl& r = calcReflections[i];
                line.Format("%3d %3d %3d", int(r.h), int(r.k), int(r.l));
                if (anyCalc) {
                    // A missing value must still fill its place with CIF's question mark, or later
                    // values would shift into the wrong column.
                    if (r.fCalc > DefinedAbove)
                        line.AppendFormat(" %8.2lf", r.fCalc * r.fCalc);
                    else
                        line += "           ?";
                }
                if (anyObs) {
                    if (r.fObs > DefinedAbove)
                        line.AppendFormat(" %8.2lf        0.00", r.fObs * r.fObs);
                    else
                        line += "           ?           ?";
                }
                // 48 is the highest multiplicity a powder reflection can have, in the cubic class
                // m-3m; anything outside 1 to 48 is written as unknown.
                if (r.multiplicity >= 1 && r.multiplicity <= 48)
                    line.AppendFormat(" %2d", int(r.multiplicity));
                else
                    line += "  ?";
                line += r.fObs > DefinedAbove ? " o" : " ?";
                AddLine(lines, line);
            }
        } else {
            AddLine(lines, "loop_");
            AddLine(lines, "_pd_peak_id");
            AddLine(lines, "_pd_peak_2theta_centroid");
            AddLine(lines, "_pd_peak_intensity");
            int number = 0;
            for (INT_PTR i = 0; i < assignedPeaks.GetSize(); ++i) {
                const CPeak& p = assignedPeaks[i];
                const float twoTheta = calculated ? p.twoThetaCalc : p.twoThetaObs;
                // This drops unset positions, and among observed ones also blocks, whose
                // twoThetaObs is negative. Calculated output keeps a block at its lower end.
                if (twoTheta < 0.0f)
                    continue;
                const float intensity = calculated ? p.intensityCalc : p.intensityObs;
                // The number rises only for peaks that are written, so the ids run from 1 without
                // gaps.
                line.Format("%4d %7.3f", ++number, twoTheta);
                if (intensity > DefinedAbove)
                    line.AppendFormat(" %10.2f", intensity);
                else
                    line += "         ?";
                AddLine(lines, line);
            }
        }
        break;
    case PeakListText: {
        if (origin != 0)
            return 0;
        const CTime now = CTime::GetCurrentTime();
        line.Format("! Created with %s on %s\n", PelorinVersionText, now.Format("%Y-%m-%d %H:%M:%S").GetString());
        AddLine(lines, line);
        line.Format("Title : %s\n", title ? title : "");
        AddLine(lines, line);
        line.Format("Wavelength     :%9.6f\n", lambda1);
        AddLine(lines, line);
        if (cell)
            line.Format("Cell       :%8.4f %8.4f %8.4f %6.2f %6.2f %6.2f\n", cell->a, cell->b, cell->c, cell->alpha,
                        cell->beta, cell->gamma);
        else
            line = "Cell       :\n";
        AddLine(lines, line);
        // One entry holds several text lines here, so the returned count is of entries, not of
        // text lines.
        AddLine(lines, "Peaklist [ Range 1 ]\n\n!      D       2Theta   I(rel)   I(abs)   FWHM     h   k   l\n\n");
        for (INT_PTR i = 0; i < calcReflections.GetSize(); ++i) {
            const CRefl& r = calcReflections[i];
            const double twoTheta = calculated ? r.twoThetaCalc : r.twoThetaObs;
            if (!IsSet(twoTheta))
                continue;
            // Relative and absolute intensities both have a column, so the relative argument plays
            // no part in this format.
            line.Format("%12.6f%10.4f%8.1f%8.1f%8.4f%4d%4d%4d", r.d, twoTheta, ReflectionIntensity(r, calculated, 1),
                        ReflectionIntensity(r, calculated, 0), r.fwhm, int(r.h), int(r.k), int(r.l));
            AddLine(lines, line);
        }
        break;
    }
    case SquaredAmplitudes:
    case Amplitudes:
    case SquaredAmplitudesFixed:
    case AmplitudesFixed:
    case Intensities:
        for (INT_PTR i = 0; i < calcReflections.GetSize(); ++i) {
            const CRefl& r = calcReflections[i];
            double value = format == Intensities ? ReflectionIntensity(r, calculated, relative)
                           : calculated          ? r.fCalc
                                                 : r.fObs;
            // The test has to come before the squaring: -999 squared is 998001, which would pass
            // for a real value.
            if (!IsSet(value))
                continue;
            if (format == SquaredAmplitudes || format == SquaredAmplitudesFixed)
                value *= value;
            // The fixed layout gives each index four characters and ends with a zero column; the
            // other separates by blanks. For 1 0 -2 with 156.25 the fixed row is "   1   0  -2
            // 156.25    0.00".
            if (format == SquaredAmplitudesFixed || format == AmplitudesFixed)
                line.Format("%4d%4d%4d%8.2lf%8.2lf", int(r.h), int(r.k), int(r.l), value, 0.0);
            else
                line.Format("%d %d %d %8.2lf", int(r.h), int(r.k), int(r.l), value);
            AddLine(lines, line);
        }
        break;
    default:
        break;
    }
    return int(lines.GetSize());
}
