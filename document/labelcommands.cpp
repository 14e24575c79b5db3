// The commands that add and edit the labels of atoms and bonds and the picture's own texts. The
// atom and bond commands are one course each, told apart by the family of the labels.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/labeldlg.h"
#include "editing/dialogs/usertextdlg.h"
#include "model/base/conf.h"

#include "platform/ui/cmdui.h"

namespace {

constexpr int UndoAddLabels = 35;
constexpr int UndoAddText = 40;
constexpr int UndoEditText = 86;

// What differs between the commands on atom labels and those on bond labels.
struct LabelFamily {
    LONG labelKind;
    ObjectKind owner;  // the kind of object that carries the labels
    ObjectKind selectedLabel;
    int& useColour;  // the settings' "use the object's main colour"
    int& update;  // the settings' "replace existing labels"
    int addUndo;  // Add Atom (Bond) Labels
    int labelsUndo;  // Atom (Bond) Labels
    int editUndo;  // Edit Atom (Bond) Labels
    int (CStructure::*add)(const CLabel&, BOOL, BOOL);
    int (CStructure::*getSelected)(CLabel&) const;
    int (CStructure::*setSelected)(const CLabel&);

    CLabel Defaults() const
    {
        CLabel label;
        label.kind = labelKind;
        label.LoadDefaults();
        return label;
    }
    int Bond() const { return labelKind == BondLabelKind ? 1 : 0; }
};

LabelFamily AtomLabels()
{
    return {AtomLabelKind,
            ObjectAtom,
            ObjectAtomLabel,
            theConf.AtomLabel.UseAtomColor,
            theConf.AtomLabel.Update,
            36,
            38,
            84,
            &CStructure::AddAtomLabels,
            &CStructure::GetSelectedAtomLabels,
            &CStructure::SetSelectedAtomLabels};
}

LabelFamily BondLabels()
{
    return {BondLabelKind,
            ObjectBond,
            ObjectBondLabel,
            theConf.BondLabel.UseBondColor,
            theConf.BondLabel.Update,
            37,
            39,
            85,
            &CStructure::AddBondLabels,
            &CStructure::GetSelectedBondLabels,
            &CStructure::SetSelectedBondLabels};
}

// Add Atom (Bond) Labels: the selected objects labelled from the defaults, as the dialog changes them.
void AddLabelsFromDialog(CPelorinDoc& doc, const LabelFamily& family)
{
    CAddLabelDlg dialog;
    dialog.m_bond = family.Bond();
    dialog.SetLabel(family.Defaults());
    dialog.m_useColour = family.useColour;
    dialog.m_update = family.update;
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = family.addUndo;
    command.operation = [&](CommandResult&) {
        CLabel label;
        label.kind = family.labelKind;
        dialog.GetLabel(label);
        label.SaveAsDefaults();
        (doc.m_structure.*family.add)(label, dialog.m_useColour, dialog.m_update);
        family.useColour = dialog.m_useColour;
        family.update = dialog.m_update;
        return 1;
    };
    doc.RunCommand(command);
}

// Edit Atom (Bond) Labels: the selected labels' common style; Apply is a step of its own.
void EditSelectedLabels(CPelorinDoc& doc, const LabelFamily& family)
{
    CStructure& s = doc.m_structure;
    CLabel merged;
    merged.kind = family.labelKind;
    if ((s.*family.getSelected)(merged) <= 0)
        return;
    CLabelDlg dialog;
    dialog.m_bond = family.Bond();
    dialog.SetLabel(merged);
    const auto take = [&] {
        CLabel label = merged;
        dialog.GetLabel(label);
        (s.*family.setSelected)(label);
        return label;
    };
    dialog.m_apply = [&] { doc.RunCommand(OneStep(family.editUndo, [&] { take(); })); };
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.applied = [&] { return dialog.m_applied != 0; };
    command.undoCode = family.editUndo;
    command.operation = [&](CommandResult&) {
        const CLabel label = take();
        if (dialog.m_default && label.IsComplete())
            label.SaveAsDefaults();
        return 1;
    };
    doc.RunCommand(command);
}

// Atom (Bond) Labels: new labels of the selected objects, which also restyle the selected labels;
// without a selected object, the selected labels are edited.
void LabelSelectedObjects(CPelorinDoc& doc, const LabelFamily& family)
{
    CStructure& s = doc.m_structure;
    if (!s.IsTypeSelected(family.owner)) {
        EditSelectedLabels(doc, family);
        return;
    }
    CLabel start = family.Defaults();
    if (s.IsTypeSelected(family.selectedLabel)) {
        CLabel merged;
        merged.kind = family.labelKind;
        (s.*family.getSelected)(merged);
        if (merged.IsComplete())
            start = merged;
    }
    CAddLabelDlg dialog;
    dialog.m_bond = family.Bond();
    dialog.SetLabel(start);
    dialog.m_useColour = family.useColour;
    dialog.m_update = 1;
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = family.labelsUndo;
    command.operation = [&](CommandResult&) {
        CLabel label = start;
        dialog.GetLabel(label);
        label.SaveAsDefaults();
        (s.*family.add)(label, dialog.m_useColour, dialog.m_update);
        family.useColour = dialog.m_useColour;
        if (dialog.m_update)
            (s.*family.setSelected)(label);
        return 1;
    };
    doc.RunCommand(command);
}

// A user text's style can become the defaults only where the edited texts share all of it.
bool IsTextStyleDefined(const CUserText& text)
{
    return text.position[0] != MixedValue && text.position[1] != MixedValue && text.size != MixedValue &&
           text.colour != MixedColour && text.font.lfFaceName[0] != 0;
}

}  // namespace

void CPelorinDoc::OnAddLabels()
{
    DocumentCommand command;
    command.undoCode = UndoAddLabels;
    command.operation = [this](CommandResult&) {
        for (const LabelFamily& family : {AtomLabels(), BondLabels()})
            (m_structure.*family.add)(family.Defaults(), family.useColour, family.update);
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateAddLabels(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.IsTypeSelected(ObjectAtom) || m_structure.IsTypeSelected(ObjectBond));
}

void CPelorinDoc::OnAddAtomLabels()
{
    AddLabelsFromDialog(*this, AtomLabels());
}

void CPelorinDoc::OnAddBondLabels()
{
    AddLabelsFromDialog(*this, BondLabels());
}

void CPelorinDoc::OnAtomLabels()
{
    LabelSelectedObjects(*this, AtomLabels());
}

void CPelorinDoc::OnUpdateAtomLabels(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.IsTypeSelected(ObjectAtom) || m_structure.IsTypeSelected(ObjectAtomLabel));
}

void CPelorinDoc::OnBondLabels()
{
    LabelSelectedObjects(*this, BondLabels());
}

void CPelorinDoc::OnUpdateBondLabels(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.IsTypeSelected(ObjectBond) || m_structure.IsTypeSelected(ObjectBondLabel));
}

void CPelorinDoc::OnEditAtomLabels()
{
    EditSelectedLabels(*this, AtomLabels());
}

void CPelorinDoc::OnEditBondLabels()
{
    EditSelectedLabels(*this, BondLabels());
}

void CPelorinDoc::OnAddText()
{
    CUserText text;
    text.LoadDefaults();
    CUserTextDlg dialog;
    dialog.SetText(text);
    dialog.m_structure = &m_structure;
    dialog.m_addMode = 1;
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoAddText;
    command.operation = [&](CommandResult&) {
        dialog.GetText(text);
        text.SaveAsDefaults();
        if (!text.text.IsEmpty())
            m_structure.userTexts.userTexts.Add(text);
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnText()
{
    if (m_structure.IsTypeSelected(ObjectUserText))
        OnEditText();
    else
        OnAddText();
}

void CPelorinDoc::OnEditText()
{
    CUserText merged;
    if (m_structure.GetSelectedTexts(merged) <= 0)
        return;
    CUserTextDlg dialog;
    dialog.SetText(merged);
    dialog.m_structure = &m_structure;
    dialog.m_default = 0;
    const auto take = [&] {
        CUserText text = merged;
        dialog.GetText(text);
        m_structure.SetSelectedTexts(text);
        return text;
    };
    dialog.m_apply = [&] { RunCommand(OneStep(UndoEditText, [&] { take(); })); };
    // OK sets the text again after Apply: the text field, whose typing leaves Apply as it is, may
    // have changed since.
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoEditText;
    command.operation = [&](CommandResult&) {
        const CUserText text = take();
        if (dialog.m_default && IsTextStyleDefined(text))
            text.SaveAsDefaults();
        return 1;
    };
    RunCommand(command);
}
