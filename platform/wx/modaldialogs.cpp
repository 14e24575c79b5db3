/*
 * Tracks open modal dialogs through the toolkit's enter and exit hooks, which run only while
 * registered.
 */
#include "modaldialogs.h"

#include <wx/dialog.h>

#include <algorithm>

ModalDialogs& ModalDialogs::Get()
{
    static ModalDialogs dialogs;
    return dialogs;
}

void ModalDialogs::RaiseAll() const
{
    for (wxDialog* dialog : m_open)
        dialog->Raise();
}

int ModalDialogs::Enter(wxDialog* dialog)
{
    m_open.push_back(dialog);
    // Any other value would become the dialog's answer without it being shown.
    return wxID_NONE;
}

void ModalDialogs::Exit(wxDialog* dialog)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
}
