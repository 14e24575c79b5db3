// The conversion library's application object: one per process, local to the library (it never
// becomes the program's application object), owning the progress dialog that conversions on the
// user-interface thread show.
#pragma once

#include "progressdialog.h"

class CVezavodApp {
public:
    BOOL InitInstance() { return TRUE; }
    int ExitInstance() { return 0; }

    CVezavodProgressDlg m_dlgProgress;
};

CVezavodApp& TheVezavodApp();
