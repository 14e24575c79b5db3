// The application object's part of the framework that the rest of the layer leans on: its names,
// the profile operations, and the user-interface thread with its message loop (CWinThread). With a registry key set, the profile is the user's profile store
// for Software\<registry key>\<profile name>; without one, the profile name is an INI file and
// every value there is text.
#pragma once

#include "platform/core/cstring.h"
#include "platform/os/profile.h"
#include "thread.h"

#include <vector>

// The string that holds the application's title.
constexpr UINT AFX_IDS_APP_TITLE = 128;

class CWinApp : public CWinThread {
public:
    // The first application object constructed is the one AfxGetApp returns.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Moves the profile into the store under the maker's name; the profile name becomes the
    // application name (taken from the title string when the constructor got none).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    // A stored number; a stored text is read as an INI file's number would be (ParseProfileInt);
    // a missing value, or one of another kind, gives the default.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // On success *ppData holds a copy made with new[] that the caller deletes.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);

    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null value deletes the entry; a null entry deletes the whole section. Deleting what is
    // not there gives FALSE from the registry and TRUE from an INI file, as the system's own
    // functions answer.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // The values of one section, in stored order, as the registry lists them.
    std::vector<ProfileValueInfo> EnumProfileValues(LPCTSTR lpszSection);

    // The store the profile operations use now.
    CProfileStore& GetProfileStore();

    // Set as the framework's members are; callers may change the registry key and the profile
    // name directly (an empty registry key points the profile at the INI file of that name).
    CString m_pszAppName;
    CString m_pszRegistryKey;
    CString m_pszProfileName;
};

CWinApp* AfxGetApp();
