// The plain-text summary of what the wizard holds, for its welcome and summary pages.
#include "setup/diff42wizsheet.h"

#include "platform/ui/stringtable.h"

#include <algorithm>

namespace {

// Builds one block of text by appending sections in a fixed order, from the cell down to the
// changed extra settings. The wording comes from the string table, so the code picks a string, or
// one alternative of it, and fills in values read straight from the wizard's pages. The sheet is
// only read, so the text can be built again after the pages change.
constexpr float UnsetValue = -999.0f;
constexpr UINT IDS_METHOD_REASONS = 4811;

// Alternative index of a string whose alternatives are separated by '|'; empty past the last.
CString Alternative(UINT id, int index)
{
    // The index counts the bars to skip. For "a|b|c" and index 1 the loop leaves start at 2, the
    // next bar is at 3, and Mid(2, 1) gives "b". The last alternative has no closing bar and runs
    // to the end of the string.
    CString text;
    text.LoadString(id);
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int bar = text.Find('|', start);
        if (bar < 0)
            return CString();
        start = bar + 1;
    }
    const int end = text.Find('|', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

CString Loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// Replaces whatever text held; header picks the alternative of the opening string. The result is 1
// on every path.
int CDiff42WizSheet::GetSummaryText(CString& text, int header) const
{
    text = Alternative(1071, header);
    CString line;

    const float* cell = m_cellPage.m_cell;
    if (std::all_of(cell, cell + 6, [](float v) { return v == UnsetValue; })) {
        text += Loaded(1072);
    } else {
        CString values[6];
        for (int i = 0; i < 6; ++i) {
            // A single missing value becomes "*", so all six are passed to the format as strings,
            // not numbers.
            if (cell[i] == UnsetValue)
                values[i] = "*";
            else
                values[i].Format("%g", double(cell[i]));
        }
        line.Format(Loaded(1073), values[0].GetString(), values[1].GetString(), values[2].GetString(),
                    values[3].GetString(), values[4].GetString(), values[5].GetString());
        text += line;
    }
    line.Format(Loaded(1074), m_cellPage.m_spaceGroupText.GetString());
    text += line;

    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    if (molecules.GetSize() == 0) {
        text += Loaded(1076);
    } else {
        line.Format(Loaded(1075), int(molecules.GetSize()));
        text += line;
        for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
            if (i > 0)
                text += ", ";
            text += '"';
            text += molecules[i].name;
            text += '"';
        }
        text += ".\r\n";
    }

    if (m_atomsPage.m_composition.GetSize() > 0 || m_atomsPage.m_placedAtoms.GetSize() > 0) {
        CString formula;
        GetCellContentsFormula(formula);
        line.Format(Loaded(1077), formula.GetString());
        text += line;
    } else {
        text += Loaded(1078);
    }

    const CDiff42WizDiffDlg& diffraction = m_diffractionPage;
    // The order decides: reflection data is reported before the peak list is looked at, so an
    // empty list counts as missing data only without it.
    if (m_noDiffraction) {
        text += Loaded(1079);
    } else if (diffraction.m_reflectionData) {
        text += Loaded(1080);
    } else if (diffraction.m_observedPeaks.GetSize() == 0) {
        text += Loaded(1082);
    } else {
        line.Format(Loaded(1081), int(diffraction.m_observedPeaks.GetSize()), double(diffraction.m_patternRange[0]),
                    double(diffraction.m_patternRange[1]));
        text += line;
    }

    int potential = 3;
    // Alternatives 0 to 3 match the page's potential index. 4 is repulsion with charges and 5 a
    // negative index; charges do not alter the text of the other potentials.
    if (!m_noPotential) {
        potential = m_potentialPage.m_potentialIndex;
        if (potential < 0)
            potential = 5;
        else if (potential == 0 && m_potentialPage.m_useCharges)
            potential = 4;
    }
    text += Alternative(1083, potential) + ".\r\n";

    const int method = m_optimisationPage.m_method;
    // The string starts with the undecided case, so method 0 takes alternative 1, method 1 takes 2
    // and -1 takes 0.
    text += Alternative(1084, method == 0 ? 1 : method == 1 ? 2 : 0) + "\r\n";
    if (m_methodReason != MethodReasonNone)
        text += Alternative(IDS_METHOD_REASONS, m_methodReason) + "\r\n";

    const int first = m_optimisationPage.m_seedFrom;
    const int last = m_optimisationPage.m_seedTo;
    // Seeds 1 to 10 are reported as a range, 5 to 5 as the single seed 5, and two empty fields
    // (-1) by the string without a number.
    if (last > 1 && first < last)
        line.Format(Loaded(1085), first, last);
    else if (first < 1)
        line = Loaded(1087);
    else
        line.Format(Loaded(1086), first);
    text += line + "\r\n";

    line.Format(Loaded(1088), m_optimisationPage.m_costBalanceText.GetString(),
                m_optimisationPage.m_speedText.GetString());
    text += line;

    if (m_extraParams) {
        CStringArray changed;
        if (m_extraParams->ListChangedSettings(changed, m_tempFactor, m_tInit) > 0) {
            text += Loaded(1089);
            for (INT_PTR i = 0; i < changed.GetSize(); ++i)
                text += changed[i];
        }
    }
    return 1;
}
