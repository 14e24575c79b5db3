// The toolkit's modal dialogs that are open (message boxes, the desktop's choosers), in the order
// they opened. Without a window manager a window shown later covers any window already shown, so
// whoever shows one raises these above it again.
#pragma once

#include <wx/modalhook.h>

#include <vector>

class ModalDialogs : public wxModalDialogHook {
public:
    static ModalDialogs& Get();
    // Raises the open dialogs above every other window, the innermost last.
    void RaiseAll() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxDialog*> m_open;
};
