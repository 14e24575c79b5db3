/*
 * Shows one row for each kind of object in the structure. CountObjects gathers the numbers into an
 * array indexed by Row, and OnInitDialog pairs them with the labels at the same index.
 */
#include "document/files/filepropcontdlg.h"

#include "model/structure.h"

#include <array>

namespace {

constexpr UINT IDS_PROP_DATA_TYPE = 361;  // "Data type"

// The kinds of objects in their rows, by the string of their label.
enum Row {
    // The value of each name is its row in the list and its index in both arrays, so a new kind
    // goes before RowCount and needs a label and a count.
    RowParameters,
    RowSymmetry,
    RowCellAtoms,
    RowBondRules,
    RowAtoms,
    RowBonds,
    RowCellCorners,
    RowCellEdges,
    RowAtomLabels,
    RowBondLabels,
    RowTexts,
    RowPolyhedra,
    RowFaces,
    RowDistances,
    RowAngles,
    RowTorsions,
    RowCount
};
// Must keep the order of Row. The ids jump from 360 (RowFaces) to 455 (RowDistances), so they
// cannot be worked out from the row. A label too few would still compile and leave a 0 at the end.
constexpr std::array<UINT, RowCount> RowLabels = {348, 349, 350, 351, 352, 353, 354, 355,
                                                  356, 357, 358, 359, 360, 455, 456, 457};

std::array<INT_PTR, RowCount> CountObjects(const CStructure& s)
{
    std::array<INT_PTR, RowCount> counts{};
    counts[RowParameters] = s.parms.sites.GetSize();
    counts[RowSymmetry] = s.symmetry.operatorCount;
    counts[RowCellAtoms] = s.atomSites.sites.GetSize();
    counts[RowBondRules] = s.conns.conns.GetSize();
    counts[RowAtoms] = s.atoms.CountVisibleAtoms();
    counts[RowBonds] = s.bonds.CountVisibleBonds();
    counts[RowCellCorners] = s.atoms.CountCellPoints();
    counts[RowCellEdges] = s.bonds.CountCellEdges();
    counts[RowAtomLabels] = s.atomLabels.labels.GetSize();
    counts[RowBondLabels] = s.bondLabels.labels.GetSize();
    counts[RowTexts] = s.userTexts.userTexts.GetSize();
    counts[RowPolyhedra] = s.polyhedra.polyhedra.GetSize();
    counts[RowFaces] = s.atoms.faceCentres.GetSize();
    counts[RowDistances] = s.geomInfos.distances.GetSize();
    counts[RowAngles] = s.geomInfos.angles.GetSize();
    counts[RowTorsions] = s.geomInfos.torsions.GetSize();
    return counts;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFilePropContDlg, CFilePropCountPage)

CFilePropContDlg::CFilePropContDlg() : CFilePropCountPage(IDD_FILE_PROP_CONTENTS, IDS_PROP_DATA_TYPE) {}

BOOL CFilePropContDlg::OnInitDialog()
{
    CFilePropCountPage::OnInitDialog();
    if (!m_pStructure)
        return TRUE;
    const std::array<INT_PTR, RowCount> counts = CountObjects(*m_pStructure);
    CString text;
    for (int row = 0; row < RowCount; ++row) {
        text.LoadString(RowLabels[size_t(row)]);
        // InsertItem returns where the line really went, which is the place the count has to be
        // written to.
        const int item = m_list.InsertItem(row, text);
        // "%d" reads an int, while INT_PTR is wider in a 64-bit build, hence the cast.
        text.Format("%d", int(counts[size_t(row)]));
        m_list.SetItemText(item, 1, text);
    }
    return TRUE;
}
