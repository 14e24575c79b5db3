// The program of the dialog layout check: shows every dialog template of the program in turn (the
// installed ones, a property page in a sheet of its own, and the conversion library's) on the
// screen through the on-screen backend, with sample texts in its empty fields, and compares the
// room the toolkit gave each control with the others' and with what the control needs. Two visible
// controls may share pixels only when one holds the other (a group box, a tab control or a page
// around it), every control stays inside the window it belongs to, and no control gets less room
// than the toolkit needs to draw it whole. It tells the check on standard output:
//   "dialog <number> <caption>"            a template was shown and measured
//   "overlap <number> <control> <control>"  two controls share pixels
//   "outside <number> <control> <window>"   a control leaves its window
//   "clipped <number> <control> needs <width>x<height>"  a control is cut off
//   "buddy <number> <spin> <buddy>"         a spin control stands or draws over its buddy field
//   "narrow <number> <list> <column> '<header>' <width> needs <width>"  a list's column is
//                                          narrower than its header's text
//   "unshown <number>"                      the toolkit did not show the dialog in time
//   "misplaced <number> <control> asked <control>"  the toolkit kept a control elsewhere than
//                                          the tree placed it
//   "shown <number> <x> <y> <width> <height>"  a dialog asked for by --hold stands there on the
//                                          screen (its client area); it stays until the file
//                                          "taken.<number>" appears in the working folder
//   "done <faults>"                         at the end; the exit code is 1 with any fault
// A control reads "<id>:<class>:'<text>'[left,top,right,bottom]", in the dialog's client pixels.
//   app_dialoglayout [--hold <number>...]
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"
#include "platform/ui/tabctrl.h"
#include "platform/wx/onscreen.h"
#include "resources/programresources.h"
#include "resources/resourceareas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 20;
// The toolkit shows a dialog in well under a second; a busy machine may take longer.
constexpr DWORD kShowLimit = 20000;

// Empty fields get texts as the program's own dialogs fill them in, so that the toolkit measures
// and draws them with something in.
void FillSamples(CWnd& dialog)
{
    for (CWnd* control : dialog.Children()) {
        CString text;
        control->GetWindowText(text);
        if (auto* combo = dynamic_cast<CComboBox*>(control)) {
            if (combo->GetCount() == 0) {
                combo->AddString("300");
                combo->AddString("600");
                combo->SetCurSel(0);
            }
        } else if (auto* list = dynamic_cast<CListBox*>(control)) {
            if (list->GetCount() == 0)
                for (const char* line : {"Atom positions", "Cell parameters", "Space group"})
                    list->AddString(line);
        } else if (auto* report = dynamic_cast<CListCtrl*>(control)) {
            if ((report->GetStyle() & LVS_TYPEMASK) == LVS_REPORT && report->GetItemCount() == 0) {
                report->InsertColumn(0, "Name", LVCFMT_LEFT, 120);
                report->InsertItem(0, "Sodium chloride");
            }
        } else if (text.IsEmpty() && (dynamic_cast<CEdit*>(control) || dynamic_cast<CStatic*>(control))) {
            control->SetWindowText("1.54056");
        }
    }
}

class CSampleDialog : public CDialog {
protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        FillSamples(*this);
        return TRUE;
    }
};

class CSamplePage : public CPropertyPage {
public:
    explicit CSamplePage(UINT id) : CPropertyPage(id) {}

protected:
    BOOL OnInitDialog() override
    {
        CPropertyPage::OnInitDialog();
        FillSamples(*this);
        return TRUE;
    }
};

std::string Describe(CWnd* window, const RECT& rect)
{
    CString text;
    window->GetWindowText(text);
    const char* kind = dynamic_cast<CDialog*>(window)     ? "DIALOG"
                       : dynamic_cast<CTabCtrl*>(window)  ? "TAB"
                       : dynamic_cast<CButton*>(window)   ? "BUTTON"
                       : dynamic_cast<CEdit*>(window)     ? "EDIT"
                       : dynamic_cast<CStatic*>(window)   ? "STATIC"
                       : dynamic_cast<CComboBox*>(window) ? "COMBOBOX"
                       : dynamic_cast<CListBox*>(window)  ? "LISTBOX"
                       : dynamic_cast<CListCtrl*>(window) ? "LISTVIEW"
                                                          : "WINDOW";
    char place[64];
    std::snprintf(place, sizeof place, "[%d,%d,%d,%d]", int(rect.left), int(rect.top), int(rect.right),
                  int(rect.bottom));
    return std::to_string(window->GetDlgCtrlID()) + ':' + kind + ":'" + text.GetString() + '\'' + place;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Meet(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Whether the window, in its room, holds the control in the other room: a page or a tab control
// what lies inside it, a group box what stands clear of its frame.
bool Holds(CWnd* window, const RECT& room, const RECT& other)
{
    if (dynamic_cast<CDialog*>(window) || dynamic_cast<CTabCtrl*>(window))
        return Inside(other, room);
    auto* button = dynamic_cast<CButton*>(window);
    return button && (button->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && other.left > room.left &&
           other.top > room.top && other.right < room.right && other.bottom < room.bottom;
}

// Whether the window lies in the other one, at any depth.
bool IsInside(const CWnd* window, const CWnd* other)
{
    for (const CWnd* parent = window->GetParent(); parent; parent = parent->GetParent())
        if (parent == other)
            return true;
    return false;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CLayoutApp : public CWinApp {
public:
    explicit CLayoutApp(std::set<UINT> held) : CWinApp("Pelorin Dialog Layout"), m_held(std::move(held)) {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        for (const UINT id : InstalledDialogTemplates())
            m_templates.push_back(*FindDialogTemplate(id));
        for (const DialogTemplate& own : resources::ConvertDialogTemplates())
            m_templates.push_back(own);
        // A window of no size that nobody sees keeps the steps' timer.
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);
        return Open();
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == kStepTimer) {
            Step();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    // Shows the next template; FALSE when one could not be made.
    BOOL Open()
    {
        const DialogTemplate& shown = m_templates[m_next];
        m_measured.clear();
        m_started = GetTickCount();
        m_waiting = false;
        if (shown.style & WS_CHILD) {
            m_page = std::make_unique<CSamplePage>(shown.id);
            m_sheet = std::make_unique<CPropertySheet>(shown.caption);
            m_sheet->m_psh.dwFlags |= PSH_NOAPPLYNOW;
            m_sheet->AddPage(m_page.get());
            return m_sheet->Create(nullptr);
        }
        m_dialog = std::make_unique<CSampleDialog>();
        if (!m_dialog->CreateIndirect(shown, nullptr))
            return FALSE;
        m_dialog->ShowWindow(SW_SHOW);
        return TRUE;
    }

    CDialog& Shown() { return m_sheet ? static_cast<CDialog&>(*m_sheet) : *m_dialog; }

    void Close()
    {
        Shown().DestroyWindow();
        m_sheet.reset();
        m_page.reset();
        m_dialog.reset();
    }

    // The visible windows inside the dialog, depth first, each after the window it lies in.
    static void Collect(CWnd* window, std::vector<CWnd*>& into)
    {
        for (CWnd* child : window->Children())
            if (child->IsWindowVisible()) {
                into.push_back(child);
                Collect(child, into);
            }
    }

    void Step()
    {
        const UINT id = m_templates[m_next].id;
        if (m_waiting) {
            if (!std::filesystem::exists("taken." + std::to_string(id)))
                return;
            Next();
            return;
        }
        std::vector<CWnd*> windows;
        Collect(&Shown(), windows);
        std::vector<RECT> rooms(windows.size() + 1);
        std::vector<SIZE> needs(windows.size() + 1);
        bool placed = ShownRectOf(&Shown(), rooms[0]);
        for (size_t i = 0; placed && i < windows.size(); ++i)
            placed = ShownRectOf(windows[i], rooms[i + 1], &needs[i + 1]);
        // Where the tree placed them, in the dialog's client coordinates, as the mirror asks the
        // toolkit to; the dialog's whole window is the toolkit's client area.
        std::vector<RECT> asked(windows.size() + 1);
        CRect whole;
        Shown().GetWindowRect(&whole);
        asked[0] = CRect(0, 0, whole.Width(), whole.Height());
        CPoint origin(0, 0);
        Shown().ClientToScreen(&origin);
        for (size_t i = 0; i < windows.size(); ++i) {
            CRect rect;
            windows[i]->GetWindowRect(&rect);
            rect.OffsetRect(-origin.x, -origin.y);
            asked[i + 1] = rect;
        }
        // The toolkit places its windows over a few passes of its loop: the rooms count once they
        // are the ones asked for, two looks in a row.
        const bool settled = placed && std::equal(rooms.begin(), rooms.end(), asked.begin(), SameRect) &&
                             rooms.size() == m_measured.size() &&
                             std::equal(rooms.begin(), rooms.end(), m_measured.begin(), SameRect);
        if (!settled) {
            m_measured = placed ? rooms : std::vector<RECT>{};
            if (GetTickCount() - m_started <= kShowLimit)
                return;
            if (!placed)
                std::printf("unshown %u\n", id);
            for (size_t i = 0; placed && i < windows.size(); ++i)
                if (!SameRect(rooms[i + 1], asked[i + 1]))
                    std::printf("misplaced %u %s asked %s\n", id, Describe(windows[i], rooms[i + 1]).c_str(),
                                Describe(windows[i], asked[i + 1]).c_str());
            ++m_faults;
            Next();
            return;
        }
        CString caption;
        Shown().GetWindowText(caption);
        std::printf("dialog %u %s\n", id, caption.GetString());
        Check(id, windows, rooms, needs);
        std::fflush(stdout);
        if (m_held.count(id)) {
            int x = 0, y = 0;
            ScreenOriginOf(&Shown(), x, y);
            std::printf("shown %u %d %d %d %d\n", id, x, y, int(rooms[0].right), int(rooms[0].bottom));
            std::fflush(stdout);
            m_waiting = true;
            return;
        }
        Next();
    }

    // windows[i] has the room rooms[i + 1] and needs needs[i + 1]; rooms[0] is the dialog's
    // client area.
    void Check(UINT id, const std::vector<CWnd*>& windows, const std::vector<RECT>& rooms,
               const std::vector<SIZE>& needs)
    {
        const auto roomOf = [&](const CWnd* window) -> const RECT& {
            const auto at = std::find(windows.begin(), windows.end(), window);
            return at == windows.end() ? rooms[0] : rooms[size_t(at - windows.begin()) + 1];
        };
        for (size_t i = 0; i < windows.size(); ++i) {
            CWnd* window = windows[i];
            const RECT& room = rooms[i + 1];
            const SIZE& need = needs[i + 1];
            if (need.cx > room.right - room.left || need.cy > room.bottom - room.top) {
                std::printf("clipped %u %s needs %dx%d\n", id, Describe(window, room).c_str(), int(need.cx),
                            int(need.cy));
                ++m_faults;
            }
            const RECT& parent = roomOf(window->GetParent());
            if (!Inside(room, parent)) {
                std::printf("outside %u %s %s\n", id, Describe(window, room).c_str(),
                            Describe(window->GetParent(), parent).c_str());
                ++m_faults;
            }
            if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(window); spin && spin->GetBuddy()) {
                // The toolkit may draw a spin control wider than its room: its need counts too.
                const RECT& buddy = roomOf(spin->GetBuddy());
                RECT drawn = room;
                drawn.left = std::min(drawn.left, LONG(room.right - need.cx));
                drawn.right = std::max(drawn.right, LONG(room.left + need.cx));
                if (Meet(drawn, buddy)) {
                    std::printf("buddy %u %s %s\n", id, Describe(window, room).c_str(),
                                Describe(spin->GetBuddy(), buddy).c_str());
                    ++m_faults;
                }
            }
            if (auto* list = dynamic_cast<CListCtrl*>(window))
                CheckColumns(id, *list, room);
            for (size_t j = i + 1; j < windows.size(); ++j) {
                const RECT& other = rooms[j + 1];
                if (!Meet(room, other) || IsSpinAndBuddy(window, windows[j]))
                    continue;
                // A window's own controls lie inside it (told above when they do not).
                if (IsInside(windows[j], window))
                    continue;
                if (Holds(window, room, other) || Holds(windows[j], other, room))
                    continue;
                std::printf("overlap %u %s %s\n", id, Describe(window, room).c_str(),
                            Describe(windows[j], other).c_str());
                ++m_faults;
            }
        }
    }

    // Told above, as a spin control over its buddy.
    static bool IsSpinAndBuddy(CWnd* a, CWnd* b)
    {
        const auto* spinA = dynamic_cast<CSpinButtonCtrl*>(a);
        const auto* spinB = dynamic_cast<CSpinButtonCtrl*>(b);
        return (spinA && spinA->GetBuddy() == b) || (spinB && spinB->GetBuddy() == a);
    }

    // Every column of a report list is as wide as its header's text and the header's padding.
    void CheckColumns(UINT id, CListCtrl& list, const RECT& room)
    {
        constexpr int HeaderPadding = 8;
        if ((list.GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
            return;
        char header[256];
        for (int column = 0;; ++column) {
            LVCOLUMN info{};
            info.mask = LVCF_TEXT | LVCF_WIDTH;
            info.pszText = header;
            info.cchTextMax = sizeof header;
            if (!list.GetColumn(column, &info))
                break;
            const int need = list.GetStringWidth(header) + HeaderPadding;
            if (info.cx < need) {
                std::printf("narrow %u %s %d '%s' %d needs %d\n", id, Describe(&list, room).c_str(), column, header,
                            int(info.cx), need);
                ++m_faults;
            }
        }
    }

    void Next()
    {
        Close();
        if (++m_next < m_templates.size() && Open())
            return;
        if (m_next < m_templates.size()) {
            std::printf("unshown %u\n", m_templates[m_next].id);
            ++m_faults;
        }
        std::printf("done %d\n", m_faults);
        std::fflush(stdout);
        m_clock.KillTimer(kStepTimer);
        PostQuitMessage(m_faults ? 1 : 0);
    }

    CWnd m_clock;
    std::vector<DialogTemplate> m_templates;
    std::set<UINT> m_held;
    size_t m_next = 0;
    std::unique_ptr<CSampleDialog> m_dialog;
    std::unique_ptr<CSamplePage> m_page;
    std::unique_ptr<CPropertySheet> m_sheet;
    std::vector<RECT> m_measured;
    DWORD m_started = 0;
    bool m_waiting = false;
    int m_faults = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    std::set<UINT> held;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--hold") != 0)
            held.insert(UINT(std::strtoul(argv[i], nullptr, 10)));
    CLayoutApp app(std::move(held));
    return RunOnScreen(argc, argv);
}
