/*
 * Runs the automatic formatting as a document command: the dialog loads its settings just before
 * it opens, and the operation takes destination and update mode from theConf, not from the dialog.
 */
#include "pelorindoc.h"

#include "documentcommand.h"

#include "model/base/conf.h"
#include "picture/dialogs/colordiffdialogs.h"

namespace {

constexpr int UndoAutoFormat = 119;

}  // namespace

void CPelorinDoc::OnAutoFormat()
{
    CAutoFormatDlg dialog;
    DocumentCommand command;
    command.dialog = [&] {
        dialog.LoadSettings();
        return dialog.DoModal() == IDOK;
    };
    command.undoCode = UndoAutoFormat;
    command.store = [&] { dialog.StoreSettings(); };
    command.operation = [this](CommandResult&) {
        return m_structure.AutoFormat(theConf.AutoFormat.Destination, theConf.AutoFormat.Update);
    };
    command.centring = 1;
    RunCommand(command);
}
