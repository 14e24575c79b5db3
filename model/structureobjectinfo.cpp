// What the object-information tool lists about a picked object: one row per property, its name
// from the string table and its value as text.
#include "structure.h"

#include "model/base/valuetext.h"

#include "platform/ui/listctrl.h"
#include "resources/resourceids.h"

#include <algorithm>

namespace {

// Property names.
constexpr UINT IDS_INFO_CRYSTAL_COORDINATES = 366;
constexpr UINT IDS_INFO_REFERENCE_COORDINATES = 367;
constexpr UINT IDS_INFO_VIEW_COORDINATES = 368;
constexpr UINT IDS_INFO_ATOM_NUMBER = 369;
constexpr UINT IDS_INFO_SYMBOL = 376;
constexpr UINT IDS_INFO_BOND_NUMBER = 384;
constexpr UINT IDS_INFO_COMPOSITION = 470;
constexpr UINT IDS_INFO_POSITION = 472;
constexpr UINT IDS_INFO_ORIGINAL_COORDINATES = 473;
constexpr UINT IDS_INFO_ATOM_CODE = 474;
constexpr UINT IDS_INFO_ATOM_SYMBOLS = 475;
constexpr UINT IDS_INFO_ATOM_CODE_1 = 476;
constexpr UINT IDS_INFO_BOND_LENGTH = 478;
constexpr UINT IDS_INFO_ATOM_LABEL_NUMBER = 479;
constexpr UINT IDS_INFO_LABEL_TEXT = 480;
constexpr UINT IDS_INFO_LABEL_SIZE = 481;
constexpr UINT IDS_INFO_LABEL_POSITION = 482;
constexpr UINT IDS_INFO_BOND_LABEL_NUMBER = 483;
constexpr UINT IDS_INFO_TEXT_NUMBER = 484;
constexpr UINT IDS_INFO_CONTENT = 485;
constexpr UINT IDS_INFO_TEXT_SIZE = 486;
constexpr UINT IDS_INFO_TEXT_POSITION = 487;
constexpr UINT IDS_INFO_LEGEND = 488;
constexpr UINT IDS_INFO_RELATIVE_TO = 489;
// The five anchor names must keep consecutive identifiers, 490 to 494, because the overlay rows
// reach them by adding the alignment value to this base.
constexpr UINT IDS_INFO_ANCHOR_CENTRE = 490;  // then top left, top right, bottom left, bottom right
constexpr UINT IDS_INFO_COORDINATE_SYSTEM = 495;

// Appends rows to the list, each a property name from the string table and its value.
class InfoRows {
public:
    // The list is borrowed, so it has to outlive this object.
    explicit InfoRows(CListCtrl* list) : m_list(list) {}
    // The value goes to column 1 of the row index that InsertItem returns, not of the index asked
    // for, so name and value stay together even if the control places the row elsewhere. The list
    // needs a second column for the value to show.
    void Add(UINT name, const CString& value)
    {
        CString text;
        text.LoadString(name);
        const int row = m_list->InsertItem(m_row++, text);
        m_list->SetItemText(row, 1, value);
    }
    void AddNumber(UINT name, int number)
    {
        CString value;
        value.Format("#%d", number);
        Add(name, value);
    }

private:
    CListCtrl* m_list;
    // Next insertion index. It starts at 0, so new rows go in ahead of any rows the list already
    // holds.
    int m_row = 0;
};

CString Quoted(const char* text)
{
    CString out;
    out.Format("\"%s\"", text);
    return out;
}

// The rows every label has: its number, its text, its size and where it stands.
void AddLabelRows(InfoRows& rows, UINT numberName, int number, const CString& text, const CLabel& label)
{
    rows.AddNumber(numberName, number);
    rows.Add(IDS_INFO_LABEL_TEXT, text);
    CString value;
    // The escape \xc5 is the letter Å in the Latin-1 code page, here the sign for ångström; label
    // sizes and offsets use it, while user texts are given in cm.
    value.Format("%4.2f \xc5", label.size);
    rows.Add(IDS_INFO_LABEL_SIZE, value);
    value.Format("%4.2f, %4.2f, %4.2f [\xc5]", label.offset[0], label.offset[1], label.offset[2]);
    rows.Add(IDS_INFO_LABEL_POSITION, value);
}

}  // namespace

// Returns TRUE once the rows are written. A label whose atom or bond cannot be found, or a kind
// with no case here, returns FALSE before a row is added, so the list is left as it was. The
// object's index must be valid for the array that its kind selects.
BOOL CStructure::GetObjectInfoText(const CObjectInfo& object, CListCtrl* list) const
{
    InfoRows rows(list);
    CString value;
    // "1555011 (#0; x,y,z)": the atom's code, its site and the text of its operation.
    const auto atomCode = [this](const CAtom& atom) {
        char code[AtomCodeTextSize];
        CString operation, out;
        GetSymmetryOperatorText(atom.code, operation);
        // The cast matches the index to %d, and GetString passes a plain character pointer; both
        // matter because a variadic call converts neither by itself.
        out.Format("%s (#%d; %s)", atom.FormatCode(code), int(atom.code.parmIndex), operation.GetString());
        return out;
    };
    // The deduced return type turns the label array into a pointer into the site table, so the
    // result can go straight to %s but is valid only while that table stays unchanged.
    const auto siteLabel = [this](const CAtom& atom) { return parms.sites[atom.code.parmIndex].label; };

    switch (object.kind) {
    case ObjectAtom: {
        const CAtom& atom = atoms.atoms[object.index];
        const CParm& site = parms.sites[atom.code.parmIndex];
        rows.AddNumber(IDS_INFO_ATOM_NUMBER, object.index);
        rows.Add(IDS_INFO_SYMBOL, Quoted(site.label));
        parms.GetSiteCompositionText(value, atom.code.parmIndex);
        rows.Add(IDS_INFO_COMPOSITION, value);
        // The composition text is still in value; without clearing it, a site whose type index is
        // out of range would show its composition again as its atom type.
        value.Empty();
        if (site.typeIndex >= 0 && site.typeIndex < atomTypes.types.GetSize())
            value = atomTypes.types[site.typeIndex].name;
        rows.Add(IDS_INFO_ATOM_TYPE, value);
        site.FormatPositionText(value);
        rows.Add(IDS_INFO_ORIGINAL_COORDINATES, value);
        rows.Add(IDS_INFO_ATOM_CODE, atomCode(atom));
        // The order of the names must match the frame numbers 0, 1 and 2 that the loop passes to
        // FormatAtomCoordinates.
        const UINT frames[3] = {IDS_INFO_CRYSTAL_COORDINATES, IDS_INFO_REFERENCE_COORDINATES,
                                IDS_INFO_VIEW_COORDINATES};
        for (int frame = 0; frame < 3; ++frame)
            rows.Add(frames[frame], FormatAtomCoordinates(object.index, frame, value));
        return TRUE;
    }
    case ObjectBond: {
        const CBond& bond = bonds.bonds[object.index];
        const CAtom& a1 = atoms.atoms[bond.atom1];
        const CAtom& a2 = atoms.atoms[bond.atom2];
        rows.AddNumber(IDS_INFO_BOND_NUMBER, object.index);
        rows.Add(IDS_INFO_ATOM_SYMBOLS, Quoted(siteLabel(a1)) + " --- " + Quoted(siteLabel(a2)));
        rows.Add(IDS_INFO_ATOM_CODE_1, atomCode(a1));
        rows.Add(IDS_INFO_ATOM_CODE_2, atomCode(a2));
        const float length = atoms.GetDistance(bond.atom1, bond.atom2);
        float f1[3], f2[3];
        // The mark -999 stands for an undefined deviation. It stays in place when either atom has
        // no fractional position, and the length is then formatted with it.
        float esd = -999.0f;
        if (GetFractionalPosition(a1.code, f1) && GetFractionalPosition(a2.code, f2))
            esd = CalcDistanceEsd(a1.code, a2.code, f1, f2, length);
        CString number;
        FormatValueEsd(number, 3, length, esd);
        value.Format("%s \xc5", number.GetString());
        rows.Add(IDS_INFO_BOND_LENGTH, value);
        return TRUE;
    }
    case ObjectAtomLabel: {
        // The label's own index does not name its atom, so the atom is searched for first, and a
        // failed search ends the case before the first row.
        const int atomIndex = atoms.FindByLabel(object.index);
        if (atomIndex < 0)
            return FALSE;
        const CLabel& label = atomLabels.labels[object.index];
        const CAtom& atom = atoms.atoms[atomIndex];
        label.GetAtomText(value, atomIndex, atom, parms.sites[atom.code.parmIndex]);
        AddLabelRows(rows, IDS_INFO_ATOM_LABEL_NUMBER, object.index, value, label);
        rows.AddNumber(IDS_INFO_ATOM_NUMBER, atomIndex);
        rows.Add(IDS_INFO_SYMBOL, siteLabel(atom));
        return TRUE;
    }
    case ObjectBondLabel: {
        const int bondIndex = bonds.FindByLabel(object.index);
        if (bondIndex < 0)
            return FALSE;
        const CLabel& label = bondLabels.labels[object.index];
        const CBond& bond = bonds.bonds[bondIndex];
        const CAtom& a1 = atoms.atoms[bond.atom1];
        const CAtom& a2 = atoms.atoms[bond.atom2];
        // Only a label that shows the bond length needs the distance; for other labels GetBondText
        // receives -999 for both numbers.
        float length = -999.0f, esd = -999.0f;
        if (label.IsBondLengthLabel())
            CalcDistance(a1.code, a2.code, length, esd);
        label.GetBondText(value, bondIndex, length, esd);
        AddLabelRows(rows, IDS_INFO_BOND_LABEL_NUMBER, object.index, value, label);
        rows.AddNumber(IDS_INFO_BOND_NUMBER, bondIndex);
        value.Format("%s --- %s", siteLabel(a1), siteLabel(a2));
        rows.Add(IDS_INFO_ATOM_SYMBOLS, value);
        return TRUE;
    }
    case ObjectUserText: {
        const CUserText& text = userTexts.userTexts[object.index];
        rows.AddNumber(IDS_INFO_TEXT_NUMBER, object.index);
        rows.Add(IDS_INFO_CONTENT, text.text);
        value.Format("%4.2f cm", text.size);
        rows.Add(IDS_INFO_TEXT_SIZE, value);
        value.Format("%4.2f, %4.2f [cm]", text.position[0], text.position[1]);
        rows.Add(IDS_INFO_TEXT_POSITION, value);
        return TRUE;
    }
    case ObjectLegend:
    case ObjectCoordinateSystem: {
        // The cast gives both branches the common base type, so the reference binds to the member
        // itself and no copy is made.
        const OverlaySettings& overlay =
            object.kind == ObjectLegend ? static_cast<const OverlaySettings&>(legend) : coordSystem;
        // This row carries only a name and an empty value, and so heads the two rows that follow.
        rows.Add(object.kind == ObjectLegend ? IDS_INFO_LEGEND : IDS_INFO_COORDINATE_SYSTEM, CString());
        value.Format("%4.2f, %4.2f [cm]", overlay.position[0], overlay.position[1]);
        rows.Add(IDS_INFO_POSITION, value);
        CString anchor;
        // Alignment 0 gives string 490, centre, and 3 gives 493, bottom left. Anything above 4 is
        // held at 494, so the sum cannot run on into the coordinate system's name at 495.
        anchor.LoadString(IDS_INFO_ANCHOR_CENTRE + std::min<UINT>(overlay.alignment, 4));
        rows.Add(IDS_INFO_RELATIVE_TO, anchor);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
