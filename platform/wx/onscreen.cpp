#include "onscreen.h"

#include "desktopclipboard.h"
#include "desktopdialogs.h"
#include "dialoglook.h"
#include "helpwindow.h"
#include "mirror.h"
#include "modaldialogs.h"
#include "toolkittext.h"
#include "platform/os/shell.h"
#include "platform/ui/app.h"
#include "platform/ui/commandline.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/msgqueue.h"

#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A modal dialog runs in a loop of its own until it has ended.
class ScreenDialogs : public CDialogService {
public:
    void RunModal(CDialog& dialog) override;
    // Ends the loops of the dialogs that have ended, innermost first.
    void ExitEnded();
    // Ends every loop, as the program quits.
    void ExitAll();

private:
    struct Run {
        CDialog* dialog;
        wxGUIEventLoop* loop;
    };
    std::vector<Run> m_runs;
};

class ScreenPrompt : public CPromptService {
public:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    // The desktop has one sound for every kind.
    void Beep(UINT) override { wxBell(); }
};

class ScreenMenu : public CMenuService {
public:
    UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y) override;
};

class OnScreenApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // The user's input may change what the idle work updates: it runs again after any.
    int FilterEvent(wxEvent& event) override;
    // A failed check of the toolkit is a fault of ours: it is written to the error output, where
    // the checks on the screen look for it, before the toolkit reports it.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                         const wxChar* message) override;

    // Serves the platform's queue, runs the idle work, brings the mirror in line and sets the
    // toolkit's timer to the platform's next timer.
    void Serve(wxIdleEvent* idle);

    ScreenDialogs m_dialogs;

private:
    void Quit(int exitCode);
    // Hands back what OnInit set up: the services, the mirror's windows and the clipboard.
    void Release();

    ScreenPrompt m_prompt;
    ScreenMenu m_menu;
    CDesktopShell m_shell;
    ToolkitHelp m_help;
    ScreenClipboard m_clipboard;
    wxTimer m_timer;
    LONG m_idleCount = 0;
    bool m_idleDone = false;
    bool m_quitting = false;
    int m_exitCode = 0;
};

void ScreenDialogs::RunModal(CDialog& dialog)
{
    // The owner is on the screen before the dialog, which then opens above it.
    WindowMirror::Get().Sync();
    if (RunDesktopDialog(dialog))
        return;
    wxGUIEventLoop loop;
    m_runs.push_back({&dialog, &loop});
    WindowMirror::Get().Sync();
    if (dialog.IsRunningModal())
        loop.Run();
    m_runs.erase(std::find_if(m_runs.begin(), m_runs.end(), [&](const Run& run) { return run.loop == &loop; }));
    // The program quit while the dialog was open: it ends as Escape would end it.
    if (dialog.IsRunningModal())
        dialog.EndDialog(IDCANCEL);
}

void ScreenDialogs::ExitEnded()
{
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run)
        if (!run->dialog->IsRunningModal() && run->loop->IsRunning() && wxEventLoopBase::GetActive() == run->loop)
            run->loop->Exit();
}

void ScreenDialogs::ExitAll()
{
    if (!m_runs.empty() && wxEventLoopBase::GetActive() == m_runs.back().loop)
        m_runs.back().loop->Exit();
}

// The desktop's message box places itself where the window manager puts it, and without one in
// the screen's top left corner: once shown, it is moved over the middle of its owner (of the work
// area without a shown one), inside the work area. The box is made inside the toolkit's call, so it
// is caught as it shows.
gboolean CentreShownBox(GSignalInvocationHint*, guint, const GValue* params, gpointer data)
{
    auto* shown = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_MESSAGE_DIALOG(shown))
        return TRUE;
    const auto* owner = static_cast<const wxWindow*>(data);
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const wxRect work(area.left, area.top, area.right - area.left, area.bottom - area.top);
    const wxRect over = owner && owner->IsShown() ? owner->GetScreenRect() : work;
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(shown), &width, &height);
    const int x = std::clamp(over.x + (over.width - width) / 2, work.x, std::max(work.x, work.GetRight() + 1 - width));
    const int y =
        std::clamp(over.y + (over.height - height) / 2, work.y, std::max(work.y, work.GetBottom() + 1 - height));
    gtk_window_move(GTK_WINDOW(shown), x, y);
    return TRUE;
}

int CentredOver(wxWindow* owner, const std::function<int()>& show)
{
    const guint signal = g_signal_lookup("show", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(signal, 0, &CentreShownBox, owner, nullptr);
    const int answer = show();
    g_signal_remove_emission_hook(signal, hook);
    return answer;
}

int ScreenPrompt::MessageBox(const CString& text, const CString& caption, UINT type)
{
    long style = 0;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case MB_YESNOCANCEL:
        style = wxYES_NO | wxCANCEL;
        break;
    case MB_YESNO:
        style = wxYES_NO;
        break;
    case MB_RETRYCANCEL:
    case MB_ABORTRETRYIGNORE:
        // The toolkit's box has no Retry: its OK stands for it.
        style = wxOK | wxCANCEL;
        break;
    default:
        style = wxOK;
        break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        style |= wxICON_ERROR;
        break;
    case MB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        style |= wxICON_WARNING;
        break;
    default:
        style |= wxICON_INFORMATION;
        break;
    }
    const UINT defaultButton = type & MB_DEFMASK;
    if ((style & wxYES_NO) && defaultButton == MB_DEFBUTTON2)
        style |= wxNO_DEFAULT;
    else if ((style & wxCANCEL) && defaultButton != MB_DEFBUTTON1)
        style |= wxCANCEL_DEFAULT;
    // The windows the program has made are on the screen first, so that the box opens above its
    // owner.
    WindowMirror::Get().Sync();
    wxWindow* owner = ActiveToolkitWindow();
    wxMessageDialog box(owner, ToolkitText(text), ToolkitText(caption), style);
    const int answer = CentredOver(owner, [&box] { return box.ShowModal(); });
    const bool retry = (type & MB_TYPEMASK) == MB_RETRYCANCEL || (type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE;
    switch (answer) {
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    case wxID_CANCEL:
        return (type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE ? IDABORT : IDCANCEL;
    default:
        return retry ? IDRETRY : IDOK;
    }
}

// The tree's pop-up as a toolkit menu. The toolkit takes item ids below 0x7FFF only, and the
// program's commands reach up to 0xFFFF: item n of the menu gets the id n + 1, and commands[n]
// is its command.
wxMenu* PopupOf(HMENU menu, std::vector<UINT>& commands)
{
    auto* built = new wxMenu;
    for (const MenuData::Item& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            built->AppendSeparator();
        } else if (item.popup) {
            built->AppendSubMenu(PopupOf(item.popup, commands), ToolkitText(item.text));
        } else {
            commands.push_back(item.id);
            wxMenuItem* shown = built->Append(int(commands.size()), ToolkitText(item.text), wxEmptyString,
                                              item.flags & MF_CHECKED ? wxITEM_CHECK : wxITEM_NORMAL);
            if (item.flags & MF_CHECKED)
                shown->Check(true);
            shown->Enable((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        }
    }
    return built;
}

// The toolkit waits for its pop-up to be hidden. A pop-up that could not take the pointer and the
// keyboard (another client held them at that moment) is never shown, so never hidden, and the
// program would wait for it forever: the watch ends the wait when the pop-up is found not shown.
class PopupWatch : public wxTimer {
public:
    explicit PopupWatch(wxMenu& popup) : m_popup(popup) { Start(100); }

    void Notify() override
    {
        if (m_popup.m_popupShown && !gtk_widget_get_visible(m_popup.m_menu))
            m_popup.m_popupShown = false;
    }

private:
    wxMenu& m_popup;
};

UINT ScreenMenu::TrackPopupMenu(const CMenu& menu, UINT /*flags*/, int x, int y)
{
    wxWindow* owner = ActiveToolkitWindow();
    if (!owner || !menu.m_hMenu)
        return 0;
    std::vector<UINT> commands;
    const std::unique_ptr<wxMenu> popup(PopupOf(menu.m_hMenu, commands));
    // The choice is taken on the menu, whose items' events reach it first, and never on the
    // owner: a message served inside the pop-up's loop may close the owner's frame.
    int chosen = 0;
    popup->Bind(wxEVT_MENU, [&chosen](wxCommandEvent& event) { chosen = event.GetId(); });
    const PopupWatch watch(*popup);
    WindowMirror::Get().SetMenuOpen(true);
    owner->PopupMenu(popup.get(), owner->ScreenToClient(wxPoint(x, y)));
    WindowMirror::Get().SetMenuOpen(false);
    return chosen >= 1 && size_t(chosen) <= commands.size() ? commands[size_t(chosen) - 1] : 0;
}

bool OnScreenApp::OnInit()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    SetPromptService(&m_prompt);
    SetDialogService(&m_dialogs);
    SetMenuService(&m_menu);
    SetShellService(&m_shell);
    SetHelpService(&m_help);
    SetDesktopClipboard(&m_clipboard);
    ModalDialogs::Get().Register();
    SetDialogFontMeasure(&MeasureToolkitDialogFont);
    // Windows are laid out on the real display, inside what the desktop's panels leave free.
    const wxDisplay display(0u);
    const wxRect screen = display.GetGeometry();
    const wxRect work = display.GetClientArea();
    SetScreenArea(RECT{screen.x, screen.y, screen.GetRight() + 1, screen.GetBottom() + 1},
                  RECT{work.x, work.y, work.GetRight() + 1, work.GetBottom() + 1});
    // Pictures cross the desktop's clipboard as PNG.
    wxImage::AddHandler(new wxPNGHandler);
    // A message posted from any thread wakes the toolkit's loop, which then serves the queue.
    msgqueue::SetWakeHandler([] { wxWakeUpIdle(); });
    // The tree's screen coordinates are the display's.
    SetPointerMover([](int x, int y) {
        if (wxWindow* top = wxTheApp->GetTopWindow()) {
            const wxPoint client = top->ScreenToClient(wxPoint(x, y));
            top->WarpPointer(client.x, client.y);
        }
    });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) { Serve(&event); });
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Serve(nullptr); });
    if (!app->InitInstance()) {
        // A start ended on the way (the restore question cancelled, say) leaves its documents
        // and main window to close as a closed main window would, not among the program's
        // statics as they are torn down, which the documents' last messages still use.
        app->CloseAllDocuments(FALSE);
        if (CWnd* main = app->m_pMainWnd; IsWindow(main))
            main->DestroyWindow();
        m_exitCode = app->ExitInstance();
        // The toolkit calls OnExit only after a start that succeeded.
        Release();
        return false;
    }
    Serve(nullptr);
    return !m_quitting;
}

int OnScreenApp::OnRun()
{
    wxApp::OnRun();
    return m_exitCode;
}

int OnScreenApp::OnExit()
{
    Release();
    return wxApp::OnExit();
}

void OnScreenApp::Release()
{
    msgqueue::SetWakeHandler({});
    SetPointerMover({});
    SetPromptService(nullptr);
    SetDialogService(nullptr);
    SetMenuService(nullptr);
    SetShellService(nullptr);
    SetHelpService(nullptr);
    SetDesktopClipboard(nullptr);
    ModalDialogs::Get().Unregister();
    SetDialogFontMeasure({});
    // What the program copied stays on the desktop's clipboard after it ends.
    wxTheClipboard->Flush();
    WindowMirror::Get().Forget();
}

int OnScreenApp::FilterEvent(wxEvent& event)
{
    if (event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT) {
        m_idleDone = false;
        m_idleCount = 0;
    }
    return Event_Skip;
}

void OnScreenApp::OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                                  const wxChar* message)
{
    std::fprintf(stderr, "toolkit assertion: %s:%d %s: %s %s\n", wxString(file).utf8_str().data(), line,
                 wxString(function).utf8_str().data(), wxString(condition).utf8_str().data(),
                 wxString(message).utf8_str().data());
    wxApp::OnAssertFailure(file, line, function, condition, message);
}

void OnScreenApp::Quit(int exitCode)
{
    m_quitting = true;
    CWinApp* app = AfxGetApp();
    m_exitCode = app ? app->ExitInstance() : exitCode;
    m_dialogs.ExitAll();
    ExitMainLoop();
}

void OnScreenApp::Serve(wxIdleEvent* idle)
{
    CWinApp* app = AfxGetApp();
    if (m_quitting || !app)
        return;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        m_idleDone = false;
        m_idleCount = 0;
        if (!app->PumpMessage()) {
            Quit(int(msg.wParam));
            return;
        }
        m_dialogs.ExitEnded();
    }
    // Idle work while the program asks for more, one step per toolkit idle event.
    if (idle && !m_idleDone) {
        if (app->OnIdle(m_idleCount++))
            idle->RequestMore();
        else
            m_idleDone = true;
    }
    WindowMirror::Get().Sync();
    m_dialogs.ExitEnded();
    const DWORD wait = msgqueue::UntilNextTimer();
    if (wait == INFINITE)
        m_timer.Stop();
    else
        m_timer.StartOnce(int(std::clamp<DWORD>(wait, 1, 0x7FFFFFFF)));
}

}  // namespace

// The toolkit's macro also defines wxGetApp, which nothing here calls, for a class of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
wxIMPLEMENT_APP_NO_MAIN(OnScreenApp);
#pragma GCC diagnostic pop

int RunOnScreen(int argc, char** argv)
{
    // The program reads its own arguments (ParseCommandLine), as it does headless.
    AfxSetCommandLine(argc, argv);
    return wxEntry(argc, argv);
}

bool ScreenOriginOf(const CWnd* window, int& x, int& y)
{
    const wxWindow* shown = WindowMirror::Get().Find(window);
    if (!shown || !shown->IsShownOnScreen())
        return false;
    const wxPoint origin = shown->GetClientAreaOrigin() + shown->GetScreenPosition();
    x = origin.x;
    y = origin.y;
    return true;
}

bool ShownRectOf(const CWnd* window, RECT& rect, SIZE* needed)
{
    const CWnd* top = window;
    while (top && top->GetParent())
        top = top->GetParent();
    const wxWindow* shown = WindowMirror::Get().Find(window);
    const wxWindow* topShown = WindowMirror::Get().Find(top);
    if (!shown || !topShown || !shown->IsShownOnScreen())
        return false;
    // The toolkit's own allocation, not the size the backend asked for.
    GtkWidget* widget = shown->m_widget;
    GtkWidget* client = topShown->m_wxwindow ? topShown->m_wxwindow : topShown->m_widget;
    if (!gtk_widget_get_mapped(widget) || !gtk_widget_get_mapped(client))
        return false;
    if (window == top) {
        rect = RECT{0, 0, gtk_widget_get_allocated_width(client), gtk_widget_get_allocated_height(client)};
        widget = client;
    } else {
        int x = 0, y = 0;
        if (!gtk_widget_translate_coordinates(widget, client, 0, 0, &x, &y))
            return false;
        rect = RECT{x, y, x + gtk_widget_get_allocated_width(widget), y + gtk_widget_get_allocated_height(widget)};
    }
    if (needed) {
        // A text that wraps needs its height at the width it got.
        int width = 0, height = 0;
        gtk_widget_get_preferred_width(widget, &width, nullptr);
        gtk_widget_get_preferred_height_for_width(widget, std::max(width, int(rect.right - rect.left)), &height,
                                                  nullptr);
        *needed = SIZE{width, height};
    }
    return true;
}
