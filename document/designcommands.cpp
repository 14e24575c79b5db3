// The commands on how the picture's objects look: the atom-type and bond-type sheets, the design
// sheets of the selected atoms, bonds and polyhedra, the default design of polyhedra, the style of
// the cell edges, and copying one object's style onto others.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/celledgesdlg.h"
#include "model/base/conf.h"
#include "picture/dialogs/atomtypesheet.h"
#include "picture/dialogs/bondtypesheet.h"
#include "picture/dialogs/editatomsheet.h"
#include "picture/dialogs/editbondsheet.h"
#include "picture/dialogs/polyhedronsheet.h"
#include "resources/resourceids.h"

#include "platform/ui/cmdui.h"

#include <functional>
#include <vector>

namespace {

constexpr int UndoAtomTypes = 80;
constexpr int UndoAtomDesigns = 81;
constexpr int UndoBondTypes = 82;
constexpr int UndoBondDesigns = 83;
constexpr int UndoPasteStyle = 90;
constexpr int UndoPolyhedronDesigns = 91;

// The captions of the design sheets of the selection, which say how many objects they change.
constexpr UINT IDS_SELECTED_ATOMS_DESIGNS = 5970;
constexpr UINT IDS_SELECTED_BONDS_DESIGNS = 5971;

// The style Copy Style took, kept while the program runs; kind as the object's kind, -1 empty.
struct StyleBuffer {
    // Only the member that kind names is meaningful; the others may still hold what an earlier
    // copy left. The initial -1 matches no case in OnPasteStyle, so pasting before a copy changes
    // nothing.
    LONG kind = -1;
    CAtomDesign atomDesign;
    CBondDesign bondDesign;
    CLabel label;
    CUserText text;
};

StyleBuffer& CopiedStyle()
{
    // One buffer serves every document in the program, so a style copied in one document can be
    // pasted into another.
    static StyleBuffer buffer;
    return buffer;
}

// The preview of a design sheet as the picture draws: rendered or not, on its background.
template <class Sheet>
void PreparePreview(Sheet& sheet, const CDisplayData& display, int showPreview)
{
    sheet.m_showPreview = showPreview;
    sheet.m_rendered = display.rendered;
    sheet.m_preview.m_blackOnWhite = display.blackOnWhite;
    sheet.m_preview.m_background = display.backgroundColour;
}

// Valid indices run from 0 to GetSize() - 1: in a list of 3, index 2 passes while 3 and -1 fail.
template <class T>
bool IsIndexIn(const CArray<T>& list, LONG index)
{
    return index >= 0 && index < list.GetSize();
}

// A label style onto the selected labels of one kind. Each keeps its own text, which taking a
// style's content would clear.
int PasteLabelStyle(CStructure& s, ObjectKind kind, const CLabel& style)
{
    CLabels& labels = kind == ObjectAtomLabel ? s.atomLabels : s.bondLabels;
    CArray<int> selected;
    s.SelectedIndicesOfType(kind, selected, TRUE);
    // The texts are held by position in selected, with an empty string standing in for an index
    // outside the list, so texts[i] and selected[i] stay paired when the texts go back.
    std::vector<CString> texts;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        texts.push_back(IsIndexIn(labels.labels, selected[i]) ? labels.labels[selected[i]].text : CString());
    // The setter works on the selection itself, not on the array selected. Putting the texts back
    // by index is right only as long as the setter neither moves nor removes labels.
    const int changed = kind == ObjectAtomLabel ? s.SetSelectedAtomLabels(style) : s.SetSelectedBondLabels(style);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        if (IsIndexIn(labels.labels, selected[i]))
            labels.labels[selected[i]].text = texts[size_t(i)];
    return changed;
}

}  // namespace

void CPelorinDoc::OnAtomDesigns()
{
    if (m_structure.IsTypeSelected(ObjectAtom))
        OnEditAtomDesigns();
    else
        OnEditAtomTypes();
}

void CPelorinDoc::OnUpdateAtomDesigns(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.atomTypes.types.GetSize() > 0);
}

void CPelorinDoc::OnBondDesigns()
{
    if (m_structure.IsTypeSelected(ObjectBond))
        OnEditBondDesigns();
    else
        OnEditBondTypes();
}

void CPelorinDoc::OnUpdateBondDesigns(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.bondTypes.bondTypes.GetSize() > 0);
}

void CPelorinDoc::OnEditAtomTypes()
{
    CAtomTypeSheet sheet;
    sheet.LoadStructure(m_structure);
    // The remembered type may no longer fit the list, for example a remembered 4 with 3 types
    // present; the sheet then opens on the first, 0.
    sheet.m_current = m_currentAtomType >= 0 && m_currentAtomType < sheet.m_types.GetSize() ? m_currentAtomType : 0;
    sheet.m_updateAtoms = theConf.AtomTypes.UpdateAtoms;
    sheet.m_updateResources = theConf.AtomTypes.UpdateResources;
    PreparePreview(sheet, m_structure.displayData, theConf.Desktop.AtomPreview);
    DocumentCommand command;
    command.dialog = [&] { return sheet.DoModal() == IDOK; };
    command.undoCode = UndoAtomTypes;
    // RunCommand calls store only after OK and after the undo step is saved, so a cancelled sheet
    // leaves the current type and the settings as they were. The lambdas hold the sheet by
    // reference, which works because RunCommand finishes before the sheet goes out of scope.
    command.store = [&] {
        m_currentAtomType = sheet.m_current;
        theConf.AtomTypes.UpdateAtoms = sheet.m_updateAtoms;
        theConf.AtomTypes.UpdateResources = sheet.m_updateResources;
        sheet.ApplyToStructure(m_structure);
    };
    RunCommand(command);
}

void CPelorinDoc::OnEditBondTypes()
{
    CBondTypeSheet sheet;
    sheet.LoadStructure(m_structure);
    sheet.m_current = m_currentBondType;
    sheet.m_updateBonds = theConf.BondTypes.UpdateBonds;
    PreparePreview(sheet, m_structure.displayData, theConf.Desktop.BondPreview);
    DocumentCommand command;
    command.dialog = [&] { return sheet.DoModal() == IDOK; };
    command.undoCode = UndoBondTypes;
    // With no operation set, RunCommand counts OK as one change: the document is marked modified
    // and the views are updated even if no entry in the sheet was altered.
    command.store = [&] {
        m_currentBondType = sheet.m_current;
        theConf.BondTypes.UpdateBonds = sheet.m_updateBonds;
        sheet.ApplyToStructure(m_structure);
    };
    RunCommand(command);
}

namespace {

// Apply sets the design on the selection at once, as an undo step of its own; OK sets it again,
// since the sheet may have changed since.
template <class Sheet>
void RunSelectionDesignSheet(CPelorinDoc& doc, Sheet& sheet, UINT caption, int selected, int showPreview, int undoCode,
                             const std::function<void()>& apply)
{
    CString format, title;
    format.LoadString(caption);
    title.Format(format, selected);
    sheet.SetTitle(title);
    PreparePreview(sheet, doc.m_structure.displayData, showPreview);
    // The lambda holds doc, undoCode and apply by reference, so m_apply must not be called after
    // this function returns. Cancel rolls nothing back here: steps already made by Apply stay in
    // the document.
    sheet.m_apply = [&] { doc.RunCommand(OneStep(undoCode, apply)); };
    if (sheet.DoModal() == IDOK)
        doc.RunCommand(OneStep(undoCode, apply));
}

}  // namespace

void CPelorinDoc::OnEditAtomDesigns()
{
    CAtomDesign merged;
    // The returned count guards against an empty selection and later fills the sheet's title,
    // while merged gives the sheet its starting values.
    const int selected = m_structure.GetSelectedAtomsDesign(merged);
    if (selected <= 0)
        return;
    CEditAtomSheet sheet;
    sheet.SetAtomDesign(merged);
    RunSelectionDesignSheet(*this, sheet, IDS_SELECTED_ATOMS_DESIGNS, selected, theConf.Desktop.AtomPreview,
                            UndoAtomDesigns, [&] {
                                // The design is read from the sheet at each call, not once
                                // beforehand, so Apply and OK each take the entries as they stand
                                // at that moment.
                                CAtomDesign design;
                                sheet.GetAtomDesign(design);
                                m_structure.SetSelectedAtomsDesign(design);
                            });
}

void CPelorinDoc::OnEditBondDesigns()
{
    CBondDesign merged;
    const int selected = m_structure.GetSelectedBondsDesign(merged);
    if (selected <= 0)
        return;
    CEditBondSheet sheet;
    sheet.SetBondDesign(merged);
    RunSelectionDesignSheet(*this, sheet, IDS_SELECTED_BONDS_DESIGNS, selected, theConf.Desktop.BondPreview,
                            UndoBondDesigns, [&] {
                                CBondDesign design;
                                sheet.GetBondDesign(design);
                                m_structure.SetSelectedBondsDesign(design);
                            });
}

void CPelorinDoc::OnCopyStyle()
{
    const CStructure& s = m_structure;
    if (s.selection.IsEmpty())
        return;
    // Only the head of the selection is copied. OnUpdateCopyStyle offers the command for a single
    // object, and then the head is the whole selection.
    const CObjectInfo& first = *s.selection.GetHead();
    StyleBuffer& buffer = CopiedStyle();
    // Emptying the buffer first means that a copy which finds no usable style, through an index
    // out of range or a kind without a case below, leaves nothing to paste rather than the
    // previous style. An empty selection returns earlier and keeps the old one.
    buffer.kind = -1;
    switch (first.kind) {
    case ObjectAtom:
        if (IsIndexIn(s.atoms.atoms, first.index)) {
            // An atom refers to its design by an index into a separate list, so two indices are
            // checked before the copy. The kind is set last, only once the design is in the
            // buffer.
            const LONG design = s.atoms.atoms[first.index].designIndex;
            if (IsIndexIn(s.atomDesigns.atomDesigns, design)) {
                buffer.atomDesign = s.atomDesigns.atomDesigns[design];
                buffer.kind = ObjectAtom;
            }
        }
        break;
    case ObjectBond:
        if (IsIndexIn(s.bonds.bonds, first.index)) {
            const LONG design = s.bonds.bonds[first.index].designIndex;
            if (IsIndexIn(s.bondDesigns.bondDesigns, design)) {
                buffer.bondDesign = s.bondDesigns.bondDesigns[design];
                buffer.kind = ObjectBond;
            }
        }
        break;
    case ObjectAtomLabel:
    case ObjectBondLabel: {
        const CLabels& labels = first.kind == ObjectAtomLabel ? s.atomLabels : s.bondLabels;
        if (IsIndexIn(labels.labels, first.index)) {
            // The style without the place and the text, which stay each target's own.
            buffer.label = labels.labels[first.index];
            for (float& v : buffer.label.offset)
                v = MixedValue;
            buffer.label.text.Empty();
            buffer.kind = first.kind;
        }
        break;
    }
    case ObjectUserText:
        if (IsIndexIn(s.userTexts.userTexts, first.index)) {
            buffer.text = s.userTexts.userTexts[first.index];
            // As with the labels, the position is marked mixed and the text emptied, so that the
            // copied style does not carry this object's own place and wording.
            for (float& v : buffer.text.position)
                v = MixedValue;
            buffer.text.text.Empty();
            buffer.kind = ObjectUserText;
        }
        break;
    default:
        break;
    }
}

void CPelorinDoc::OnUpdateCopyStyle(CCmdUI* pCmdUI)
{
    const CStructure& s = m_structure;
    const bool one = s.selection.GetCount() == 1;
    // Kind 0 stands for none or several objects selected. It has to lie below ObjectAtom for the
    // range test to grey the command. The count test also keeps GetHead from being called on an
    // empty list.
    const LONG kind = one ? s.selection.GetHead()->kind : 0;
    pCmdUI->Enable(kind >= ObjectAtom && kind <= ObjectUserText);
}

void CPelorinDoc::OnPasteStyle()
{
    DocumentCommand command;
    command.undoCode = UndoPasteStyle;
    // The operation returns the number of objects changed. At 0, as when nothing has been copied,
    // RunCommand returns before it marks the document modified or updates the views.
    command.countsChanges = true;
    command.operation = [this](CommandResult&) {
        const StyleBuffer& buffer = CopiedStyle();
        CStructure& s = m_structure;
        switch (buffer.kind) {
        case ObjectAtom:
            return s.SetSelectedAtomsDesign(buffer.atomDesign);
        case ObjectBond:
            return s.SetSelectedBondsDesign(buffer.bondDesign);
        case ObjectAtomLabel:
        case ObjectBondLabel:
            return PasteLabelStyle(s, ObjectKind(buffer.kind), buffer.label);
        case ObjectUserText:
            return s.SetSelectedTexts(buffer.text);
        default:
            return 0;
        }
    };
    RunCommand(command);
}

void CPelorinDoc::OnPolyhedronDesigns()
{
    // The polyhedra of selected centres have a design command of their own.
    if (m_structure.HasSelectedPolyhedronCenters(FALSE)) {
        OnCmdMsg(ID_EDIT_POLYHEDRON_DESIGNS, CN_COMMAND, nullptr, nullptr);
        return;
    }
    CPolyhedron design;
    design.LoadDefaultDesign();
    // The default design is taken only on OK, so the sheet has no Apply.
    CPolyhedronSheet sheet(IDS_POLYHEDRON_DESIGN);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.SetPolyhedron(design);
    PreparePreview(sheet, m_structure.displayData, TRUE);
    sheet.m_saveForced = TRUE;
    sheet.m_structure = &m_structure;
    sheet.m_designPage.m_useAtomColour = theConf.Polyhedra.UseAtomColor;
    // Taken once before the sheet opens and used twice: to disable the update option and, in the
    // operation, to skip the update. The stored setting goes into m_update even when the option is
    // disabled, so m_update alone cannot decide.
    const bool hasPolyhedra = m_structure.polyhedra.polyhedra.GetSize() > 0;
    sheet.m_update = theConf.Polyhedra.UpdateDesigns;
    sheet.m_updateDisabled = !hasPolyhedra;
    DocumentCommand command;
    command.dialog = [&] { return sheet.DoModal() == IDOK; };
    command.undoCode = UndoPolyhedronDesigns;
    // RunCommand calls store before operation, so the new default is already saved when
    // ApplyDefaultDesignToAllPolyhedra runs. It stays saved even if the operation then returns 0.
    command.store = [&] {
        sheet.GetPolyhedron(design);
        design.SaveAsDefaultDesign();
        theConf.Polyhedra.UseAtomColor = sheet.m_designPage.m_useAtomColour;
        theConf.Polyhedra.UpdateDesigns = sheet.m_update;
    };
    // Only the polyhedra that take the new default change the document.
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        return hasPolyhedra && sheet.m_update ? m_structure.ApplyDefaultDesignToAllPolyhedra() : 0;
    };
    RunCommand(command);
}

void CPelorinDoc::OnEditPolyhedronDesigns()
{
    CPolyhedron merged;
    if (m_structure.GetSelectedPolyhedraDesign(merged) <= 0)
        return;
    CPolyhedronSheet sheet(IDS_POLYHEDRON_DESIGN);
    sheet.SetPolyhedron(merged);
    PreparePreview(sheet, m_structure.displayData, TRUE);
    sheet.m_structure = &m_structure;
    sheet.m_designPage.m_useAtomColour = theConf.Polyhedra.UseAtomColor;
    // Apply sets the design at once as a step of its own; OK sets it again, since the sheet may
    // have changed since.
    sheet.m_apply = [&] { ApplyPolyhedronDesign(sheet); };
    if (sheet.DoModal() != IDOK)
        return;
    ApplyPolyhedronDesign(sheet);
    CPolyhedron design;
    // The default is loaded first so that whatever GetPolyhedron leaves alone in design keeps the
    // default's value.
    design.LoadDefaultDesign();
    sheet.GetPolyhedron(design);
    // A design with fields left mixed would make new polyhedra take undefined values.
    if (sheet.m_saveAsDefault && design.IsDesignDefined())
        design.SaveAsDefaultDesign();
    theConf.Polyhedra.UseAtomColor = sheet.m_designPage.m_useAtomColour;
}

void CPelorinDoc::OnUpdateEditPolyhedronDesigns(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.HasSelectedPolyhedronCenters(FALSE));
}

void CPelorinDoc::OnPolyhedra()
{
    // The selection decides between editing the polyhedra already there and adding new ones; the
    // chosen command is then sent on to its own handler.
    const UINT id =
        m_structure.HasSelectedPolyhedronCenters(TRUE) ? ID_EDIT_POLYHEDRON_DESIGNS : ID_BUILD_ADD_POLYHEDRA_SELECTED;
    OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void CPelorinDoc::OnCellEdgesDesign()
{
    CCellEdgesDesignDlg dialog;
    dialog.LoadSettings();
    dialog.m_enhanceAvailable = IsCellEdgeEnhancingAvailable(m_structure.displayData);
    dialog.m_showAxes = m_structure.displayData.axesShown;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.StoreSettings();
    // The comparison gives 0 or 1 before the cast; a bare cast to BYTE would turn a nonzero value
    // such as 256 into 0.
    UpdateCellEdges(BYTE(dialog.m_showAxes != 0));
}

void CPelorinDoc::OnUpdateCellEdgesDesign(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.atoms.CountCellPoints() > 0);
}

void CPelorinDoc::OnUpdatePasteStyle(CCmdUI* pCmdUI)
{
    const CStructure& s = m_structure;
    // While nothing has been copied, kind is -1 and every alternative below fails, so the command
    // stays greyed.
    const LONG kind = CopiedStyle().kind;
    const bool label = kind == ObjectAtomLabel || kind == ObjectBondLabel;
    pCmdUI->Enable((kind == ObjectAtom && s.IsTypeSelected(ObjectAtom)) ||
                   (kind == ObjectBond && s.IsTypeSelected(ObjectBond)) ||
                   (label && (s.IsTypeSelected(ObjectAtomLabel) || s.IsTypeSelected(ObjectBondLabel))) ||
                   (kind == ObjectUserText && s.IsTypeSelected(ObjectUserText)));
}
