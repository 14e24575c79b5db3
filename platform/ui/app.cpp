#include "app.h"

#include <cstring>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName)
{
    if (!g_app)
        g_app = this;
    // Until a registry key is set the profile is the application's INI file.
    m_pszProfileName = m_pszAppName + ".ini";
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    if (m_pszAppName.IsEmpty())
        m_pszAppName.LoadString(AFX_IDS_APP_TITLE);
    m_pszRegistryKey = lpszRegistryKey;
    m_pszProfileName = m_pszAppName;
}

CProfileStore& CWinApp::GetProfileStore()
{
    if (!m_pszRegistryKey.IsEmpty())
        return CProfileStore::At(CProfileStore::UserProfilePath(m_pszRegistryKey, m_pszProfileName),
                                 CProfileStore::Typed);
    return CProfileStore::At(CProfileStore::IniPath(m_pszProfileName), CProfileStore::Ini);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    CProfileStore& store = GetProfileStore();
    DWORD number = 0;
    if (store.ReadNumber(lpszSection, lpszEntry, number))
        return number;
    CString text;
    if (store.ReadText(lpszSection, lpszEntry, text))
        return ParseProfileInt(text, nDefault);
    return UINT(nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString text;
    if (GetProfileStore().ReadText(lpszSection, lpszEntry, text))
        return text;
    return CString(lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> bytes;
    if (!GetProfileStore().ReadBinary(lpszSection, lpszEntry, bytes))
        return FALSE;
    *ppData = new BYTE[bytes.size() ? bytes.size() : 1];
    std::memcpy(*ppData, bytes.data(), bytes.size());
    *pBytes = UINT(bytes.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return GetProfileStore().WriteNumber(lpszSection, lpszEntry, DWORD(nValue));
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey.IsEmpty())
        return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    CProfileStore& store = GetProfileStore();
    if (!lpszEntry)
        return store.DeleteSection(lpszSection);
    if (!lpszValue)
        return store.DeleteValue(lpszSection, lpszEntry);
    return store.WriteText(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    return GetProfileStore().WriteBinary(lpszSection, lpszEntry, pData, nBytes);
}

std::vector<ProfileValueInfo> CWinApp::EnumProfileValues(LPCTSTR lpszSection)
{
    return GetProfileStore().EnumValues(lpszSection);
}
