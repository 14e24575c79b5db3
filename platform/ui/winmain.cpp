#include "winmain.h"

#include "app.h"
#include "commandline.h"
#include "wnd.h"

int AfxWinMain(int argc, const char* const* argv)
{
    AfxSetCommandLine(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && IsWindow(app->m_pMainWnd))
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
