// CFileSearchDlg: "Search files", the modeless dialog that finds the structure files under a path
// whose structures meet the criteria of "What to search for". A worker thread walks the folders
// and reads every file through the conversion library (filesearch.h), while the dialog stays
// usable: the worker reaches the dialog's controls only through messages that the user-interface
// thread runs, takes its own copy of the path, the switches and the criteria when it starts, and
// is cancelled and waited for when the dialog's window goes. Open hands the chosen files to the
// application's ordinary opening.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

#include <atomic>
#include <memory>

class CWinThread;

constexpr UINT IDD_FILE_SEARCH = 235;
constexpr UINT IDC_SEARCH_PATH = 1338;
constexpr UINT IDC_SEARCH_BROWSE = 1327;
constexpr UINT IDC_SEARCH_SUBDIRS = 1329;
constexpr UINT IDC_SEARCH_FOREIGN = 1330;
constexpr UINT IDC_SEARCH_WHAT = 1331;
constexpr UINT IDC_SEARCH_START = 1332;
constexpr UINT IDC_SEARCH_STATUS = 1333;
constexpr UINT IDC_SEARCH_OPEN = 1334;
constexpr UINT IDC_SEARCH_RESULTS = 1305;

// What the worker tells the dialog; each runs on the user-interface thread.
constexpr UINT WM_SEARCH_STATUS = WM_USER + 0x101;  // lParam: the status text (const CString*)
constexpr UINT WM_SEARCH_MATCH = WM_USER + 0x102;  // lParam: the matching file's path (const CString*)
constexpr UINT WM_SEARCH_NOTE = WM_USER + 0x103;  // lParam: a message for the user (const CString*)
constexpr UINT WM_SEARCH_DONE = WM_USER + 0x104;  // wParam: the number of files collected

class CFileSearchDlg : public CDialog {
public:
    CFileSearchDlg();
    // A search still running is cancelled and waited for.
    ~CFileSearchDlg() override;

    // The Search command: makes the window over the parent, or brings the one there is forward,
    // restored from its minimised or maximised state, with the keyboard focus.
    void ShowSearch(CWnd* parent);
    // Whether a worker runs (it may have been told to stop).
    bool IsSearching() const { return m_running; }

    CComboBox m_path;
    CListCtrl m_results;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSizing(UINT side, LPRECT rect);
    void OnStartSearch();
    void OnBrowse();
    void OnWhat();
    void OnOpen();
    void OnPathEdited();
    void OnPathLeft();
    void OnResultsChanged(NMHDR* header, LRESULT* result);
    LRESULT OnSearchStatus(WPARAM, LPARAM text);
    LRESULT OnSearchMatch(WPARAM, LPARAM path);
    LRESULT OnSearchNote(WPARAM message, LPARAM text);
    LRESULT OnSearchDone(WPARAM collected, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Job;
    static UINT RunSearch(LPVOID job);

    void StartSearch();
    // A worker runs and has not been told to stop.
    bool Busy() const { return m_running && !m_cancel; }
    // The controls a search disables, enabled again (Open while rows are selected).
    void EnableControls(bool enable);
    // Asks a worker to stop and waits for it to end.
    void StopAndJoin();

    int m_minWidth = 0;
    int m_minHeight = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    CWinThread* m_thread = nullptr;
    std::unique_ptr<Job> m_job;
};
