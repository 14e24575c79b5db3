/*
 * Runs a folder search on a worker thread and shows its progress in a modeless dialog. StartSearch
 * copies the path, switches and stored criteria into a Job and starts RunSearch, which collects
 * the files, scans them one by one and reports by messages; the OnSearch handlers turn these into
 * status text, result rows and message boxes. Two flags carry the state: m_running says that a
 * worker has not reported its end, and m_cancel asks it to stop. StopAndJoin is the one place that
 * frees the thread and its job, and it must run before a new search or the dialog's end.
 */
#include "document/files/filesearchdlg.h"

#include "document/files/dialogsizing.h"
#include "document/files/filesearch.h"
#include "document/files/filesearchcriteria.h"
#include "document/files/filesearchwhatdlg.h"
#include "model/base/conf.h"

#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/thread.h"
#include "resources/resourceids.h"

#include <initializer_list>
#include <vector>

namespace {

constexpr UINT IDS_SEARCH_BROWSE = 575;
constexpr UINT IDS_SEARCH_START = 576;
constexpr UINT IDS_SEARCH_STOP = 577;
// This text is formatted with the folder. The next takes the file, its position and the total, and
// IDS_SEARCH_RESULT takes the files collected and the rows found, so translations must keep the
// placeholders in that order.
constexpr UINT IDS_SEARCH_SCANNING = 578;
constexpr UINT IDS_SEARCH_SEARCHING = 579;
constexpr UINT IDS_SEARCH_UNREADABLE = 580;
constexpr UINT IDS_SEARCH_COLUMN = 590;
constexpr UINT IDS_SEARCH_RESULT = 591;
// The template's buttons that this dialog leaves hidden: list format, copy and print.
constexpr int HiddenButtons[] = {1195, 1313, 1324};
// The smallest client area, in dialog units, and the result column's width in pixels.
constexpr int MinClientWidth = 314;
constexpr int MinClientHeight = 190;
constexpr int ColumnWidth = 320;

CString LoadedString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// What a search works on, copied when it starts so that nothing of it is shared with the dialog
// but the cancel flag and the window, which the worker reaches only by messages.
struct CFileSearchDlg::Job {
    HWND dialog = nullptr;
    // Points at the dialog's own m_cancel, so the dialog must outlive the worker; the destructor's
    // wait guarantees that.
    const std::atomic<bool>* cancel = nullptr;
    CString folder;
    CString mask;
    bool subFolders = true;
    bool foreign = true;
    FileSearchCriteria criteria;
};

BEGIN_MESSAGE_MAP(CFileSearchDlg, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SIZING()
ON_BN_CLICKED(IDC_SEARCH_START, &CFileSearchDlg::OnStartSearch)
ON_BN_CLICKED(IDC_SEARCH_BROWSE, &CFileSearchDlg::OnBrowse)
ON_BN_CLICKED(IDC_SEARCH_WHAT, &CFileSearchDlg::OnWhat)
ON_BN_CLICKED(IDC_SEARCH_OPEN, &CFileSearchDlg::OnOpen)
ON_CBN_EDITCHANGE(IDC_SEARCH_PATH, &CFileSearchDlg::OnPathEdited)
ON_CBN_SELCHANGE(IDC_SEARCH_PATH, &CFileSearchDlg::OnPathEdited)
ON_CBN_KILLFOCUS(IDC_SEARCH_PATH, &CFileSearchDlg::OnPathLeft)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SEARCH_RESULTS, &CFileSearchDlg::OnResultsChanged)
ON_MESSAGE(WM_SEARCH_STATUS, &CFileSearchDlg::OnSearchStatus)
ON_MESSAGE(WM_SEARCH_MATCH, &CFileSearchDlg::OnSearchMatch)
ON_MESSAGE(WM_SEARCH_NOTE, &CFileSearchDlg::OnSearchNote)
ON_MESSAGE(WM_SEARCH_DONE, &CFileSearchDlg::OnSearchDone)
END_MESSAGE_MAP()

CFileSearchDlg::CFileSearchDlg() = default;

CFileSearchDlg::~CFileSearchDlg()
{
    // The window is destroyed while this class is still whole, so that OnDestroy can save the
    // settings and end the worker. The call below then finds no thread, and matters only if one is
    // left without a window.
    if (GetSafeHwnd())
        DestroyWindow();
    StopAndJoin();
}

void CFileSearchDlg::ShowSearch(CWnd* parent)
{
    // Closing destroys the window but not this object, so a later call creates the window again
    // and OnInitDialog refills it from the settings.
    if (!GetSafeHwnd()) {
        Create(IDD_FILE_SEARCH, parent);
        ShowWindow(SW_SHOW);
        return;
    }
    if (IsIconic() || IsZoomed())
        ShowWindow(SW_RESTORE);
    SetFocus();
}

BOOL CFileSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_path.SubclassDlgItem(IDC_SEARCH_PATH, this);
    m_results.SubclassDlgItem(IDC_SEARCH_RESULTS, this);
    for (int id : HiddenButtons)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    auto& settings = theConf.FileSearchDlg;

    const CSize minimum = MinimumWindowSize(*this, MinClientWidth, MinClientHeight);
    m_minWidth = minimum.cx;
    m_minHeight = minimum.cy;
    // An empty rectangle means that no position has been saved, and the window stays where it was
    // created.
    if (!CRect(settings.Position).IsRectEmpty())
        MoveWindow(&settings.Position);
    m_results.SetExtendedStyle(DWORD(settings.ExStyle));

    for (POSITION pos = settings.PreviousPaths.GetHeadPosition(); pos;)
        m_path.AddString(settings.PreviousPaths.GetNext(pos));
    CheckDlgButton(int(IDC_SEARCH_SUBDIRS), settings.SubDir ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(int(IDC_SEARCH_FOREIGN), settings.Foreign ? BST_CHECKED : BST_UNCHECKED);
    // Start waits for a path and Open for a selected row; OnPathEdited and OnResultsChanged enable
    // them.
    GetDlgItem(int(IDC_SEARCH_START))->EnableWindow(FALSE);
    GetDlgItem(int(IDC_SEARCH_OPEN))->EnableWindow(FALSE);
    m_cancel = false;
    // The path comes first.
    GotoDlgCtrl(&m_path);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its own default control.
    return FALSE;
}

void CFileSearchDlg::OnCancel()
{
    // The base class would call EndDialog, which only hides a modeless dialog. Destroying the
    // window leads to OnDestroy and so ends the search.
    DestroyWindow();
}

void CFileSearchDlg::OnDestroy()
{
    // The check boxes can still be read here, because a window receives this message before its
    // children are destroyed.
    auto& settings = theConf.FileSearchDlg;
    GetWindowRect(&settings.Position);
    settings.SubDir = IsDlgButtonChecked(int(IDC_SEARCH_SUBDIRS)) == BST_CHECKED;
    settings.Foreign = IsDlgButtonChecked(int(IDC_SEARCH_FOREIGN)) == BST_CHECKED;
    // The worker's messages are served while it is waited for; it sees the flag before its next
    // file, structure or folder.
    StopAndJoin();
}

void CFileSearchDlg::StopAndJoin()
{
    // The thread pointer is tested and not m_running, because OnSearchDone clears m_running while
    // the finished thread object still waits to be freed.
    if (!m_thread)
        return;
    // The order matters: the flag goes up before the wait, or a long search would run to its end
    // first, and the job is released only after the wait, because the worker reads it until it
    // returns.
    m_cancel = true;
    m_thread->WaitForExit(INFINITE);
    delete m_thread;
    m_thread = nullptr;
    m_job.reset();
    m_running = false;
    // Later workers watch the same flag, so it must not stay raised.
    m_cancel = false;
}

void CFileSearchDlg::OnSize(UINT, int, int)
{
    // Size messages can arrive during creation, before OnInitDialog has attached the list.
    if (!m_results.GetSafeHwnd())
        return;
    const CRect list =
        LayOutListAndButtons(*this, IDC_SEARCH_RESULTS,
                             {int(IDC_SEARCH_OPEN), IDCANCEL, HiddenButtons[0], HiddenButtons[1], HiddenButtons[2]});
    CRect status = ChildRect(*this, IDC_SEARCH_STATUS);
    status.right = list.right;
    GetDlgItem(int(IDC_SEARCH_STATUS))->MoveWindow(&status);
}

void CFileSearchDlg::OnSizing(UINT side, LPRECT rect)
{
    KeepMinimumSize(side, rect, m_minWidth, m_minHeight);
}

void CFileSearchDlg::OnPathEdited()
{
    CString text;
    m_path.GetWindowText(text);
    // A line chosen from the list is the field's text only after the notification.
    if (m_path.GetCurSel() >= 0 && text.IsEmpty())
        m_path.GetLBText(m_path.GetCurSel(), text);
    // During a search this button stops it, so it must stay enabled whatever the path field holds.
    if (!Busy())
        GetDlgItem(int(IDC_SEARCH_START))->EnableWindow(!text.IsEmpty());
}

// Remembers a path once the field is left, so that half-typed text is not stored. Empty and
// already listed paths are skipped.
void CFileSearchDlg::OnPathLeft()
{
    CString text;
    m_path.GetWindowText(text);
    if (text.IsEmpty() || m_path.FindStringExact(-1, text) >= 0)
        return;
    m_path.AddString(text);
    CStringList& previous = theConf.FileSearchDlg.PreviousPaths;
    if (!previous.Find(text))
        previous.AddTail(text);
}

void CFileSearchDlg::OnBrowse()
{
    CString text;
    m_path.GetWindowText(text);
    CFileDialog dialog(TRUE, nullptr, text, OFN_EXPLORER | OFN_NOVALIDATE | OFN_NOCHANGEDIR, nullptr, this);
    const CString title = LoadedString(IDS_SEARCH_BROWSE);
    // Only the pointer is stored, so the title string has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    m_path.SetWindowText(dialog.GetPathName());
    // Text set by code is not a user's edit, so the handlers are called directly to remember the
    // path and enable Start.
    OnPathLeft();
    OnPathEdited();
}

void CFileSearchDlg::OnWhat()
{
    CFileSearchWhatDlg dialog(this);
    // The result is not needed: the dialog stores its criteria itself on OK, and StartSearch loads
    // them from the settings.
    dialog.DoModal();
}

void CFileSearchDlg::OnOpen()
{
    // The paths are copied before the first file is opened, so the loop does not depend on the
    // selection staying unchanged meanwhile.
    std::vector<CString> paths;
    for (int row = m_results.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_results.GetNextItem(row, LVNI_SELECTED))
        paths.push_back(m_results.GetItemText(row, 0));
    if (CWinApp* app = AfxGetApp())
        for (const CString& path : paths)
            app->OpenDocumentFile(path);
}

void CFileSearchDlg::OnResultsChanged(NMHDR*, LRESULT* result)
{
    if (!Busy())
        GetDlgItem(int(IDC_SEARCH_OPEN))->EnableWindow(m_results.GetSelectedCount() > 0);
    *result = 0;
}

void CFileSearchDlg::EnableControls(bool enable)
{
    // Start is left out on purpose, as it serves as the stop button while the others are disabled.
    for (UINT id : {IDC_SEARCH_PATH, IDC_SEARCH_BROWSE, IDC_SEARCH_SUBDIRS, IDC_SEARCH_FOREIGN, IDC_SEARCH_WHAT})
        GetDlgItem(int(id))->EnableWindow(enable);
    GetDlgItem(int(IDC_SEARCH_OPEN))->EnableWindow(enable && m_results.GetSelectedCount() > 0);
}

void CFileSearchDlg::OnStartSearch()
{
    // While a stopped worker is still finishing, m_running stays true, so another click repeats
    // the request and does not start a second search.
    if (!m_running) {
        StartSearch();
        return;
    }
    // Stopping: the controls come back at once; the worker ends at its next look at the flag.
    m_cancel = true;
    EnableControls(true);
}

void CFileSearchDlg::StartSearch()
{
    // A worker that has just reported its end is gone once it is waited for.
    StopAndJoin();
    auto job = std::make_unique<Job>();
    CString path;
    m_path.GetWindowText(path);
    SplitSearchPath(path, job->folder, job->mask);
    job->subFolders = IsDlgButtonChecked(int(IDC_SEARCH_SUBDIRS)) == BST_CHECKED;
    job->foreign = IsDlgButtonChecked(int(IDC_SEARCH_FOREIGN)) == BST_CHECKED;
    job->criteria.Load();
    job->dialog = this;
    job->cancel = &m_cancel;

    m_results.DeleteAllItems();
    m_results.DeleteColumn(0);
    m_results.InsertColumn(0, LoadedString(IDS_SEARCH_COLUMN), LVCFMT_LEFT, ColumnWidth);
    EnableControls(false);
    SetDlgItemText(int(IDC_SEARCH_START), LoadedString(IDS_SEARCH_STOP));
    // The flags and the job must be in place before the thread is resumed, since the worker reads
    // the cancel flag and the job from its first steps.
    m_cancel = false;
    m_running = true;
    m_job = std::move(job);
    // Created suspended so that automatic deletion is switched off before the thread can end.
    // Otherwise the object could delete itself and leave StopAndJoin with a dangling pointer.
    m_thread = AfxBeginThread(&CFileSearchDlg::RunSearch, m_job.get(), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    m_thread->m_bAutoDelete = FALSE;
    m_thread->ResumeThread();
}

UINT CFileSearchDlg::RunSearch(LPVOID parameter)
{
    const Job& job = *static_cast<const Job*>(parameter);
    const std::atomic<bool>& cancel = *job.cancel;
    // The text pointer refers to a string owned by the worker, so it is valid only during the
    // send. Handlers must use or copy the text before they return.
    const auto send = [&job](UINT message, WPARAM wParam, const CString* text) {
        msgqueue::SendAcross(job.dialog, message, wParam, reinterpret_cast<LPARAM>(text));
    };
    std::vector<CString> files;
    CollectFiles(
        files, job.folder, job.mask, job.subFolders,
        [&](const CString& folder) {
            CString status;
            status.Format(LoadedString(IDS_SEARCH_SCANNING), folder.GetString());
            send(WM_SEARCH_STATUS, 0, &status);
        },
        cancel);
    const int total = int(files.size());
    for (int i = 0; i < total && !cancel; ++i) {
        const CString& file = files[size_t(i)];
        CString status;
        status.Format(LoadedString(IDS_SEARCH_SEARCHING), file.GetString(), i + 1, total);
        send(WM_SEARCH_STATUS, 0, &status);
        // Structures are numbered from 0 here and from 1 for the user, so a failure at index 0 is
        // reported as structure 1. Scanning can still end in a match after such a note.
        const FileScanResult result = ScanFile(file, job.foreign, job.criteria, cancel, [&](int structure) {
            const CString note = FormatMessageText(IDS_SEARCH_UNREADABLE, file.GetString(), structure + 1);
            send(WM_SEARCH_NOTE, 0, &note);
        });
        // Results not named here, such as a file without a match, are passed over silently.
        if (result == FileScanResult::Matched) {
            send(WM_SEARCH_MATCH, 0, &file);
        } else if (result == FileScanResult::ConversionFailed || result == FileScanResult::NoStructures) {
            const UINT id = result == FileScanResult::ConversionFailed ? IDS_CONVERSION_FAILED : IDS_NO_STRUCTURES;
            const CString note = FormatMessageText(id, file.GetString());
            send(WM_SEARCH_NOTE, 0, &note);
        }
    }
    // Sent after a cancelled search too, because its handler resets the button and the flags. The
    // total counts the files collected, even if not all were scanned.
    send(WM_SEARCH_DONE, WPARAM(total), nullptr);
    return 0;
}

LRESULT CFileSearchDlg::OnSearchStatus(WPARAM, LPARAM text)
{
    SetDlgItemText(int(IDC_SEARCH_STATUS), *reinterpret_cast<const CString*>(text));
    return 0;
}

LRESULT CFileSearchDlg::OnSearchMatch(WPARAM, LPARAM path)
{
    // Rows are appended in the order of discovery, and OnSearchDone takes their number as the
    // count of matches.
    m_results.InsertItem(m_results.GetItemCount(), *reinterpret_cast<const CString*>(path));
    return 0;
}

LRESULT CFileSearchDlg::OnSearchNote(WPARAM, LPARAM text)
{
    // A minimised dialog, or one being stopped or closed, does not interrupt the user.
    if (!IsIconic() && !m_cancel)
        AfxMessageBox(*reinterpret_cast<const CString*>(text), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CFileSearchDlg::OnSearchDone(WPARAM collected, LPARAM)
{
    SetDlgItemText(int(IDC_SEARCH_START), LoadedString(IDS_SEARCH_START));
    CString result;
    result.Format(LoadedString(IDS_SEARCH_RESULT), int(collected), m_results.GetItemCount());
    SetDlgItemText(int(IDC_SEARCH_STATUS), result);
    // The worker is still returning from its send at this point, so the thread is not freed here;
    // the next StopAndJoin does that.
    m_running = false;
    m_cancel = false;
    EnableControls(true);
    GetDlgItem(int(IDC_SEARCH_START))->EnableWindow(TRUE);
    return 0;
}
