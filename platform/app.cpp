/*
 * Keeps the application object reachable through one global pointer and routes its profile reads
 * and writes to a CProfileStore. The profile methods ask GetProfileStore for the store at each
 * call, so SetRegistryKey redirects later calls from the INI file to the typed store. Integers are
 * looked up first as numbers, then as text for ParseProfileInt to convert.
 */
#include "app.h"

#include <cctype>
#include <cstring>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

UINT ParseProfileInt(const char* text, int nDefault)
{
    // The default covers only null or empty text; text without leading digits, such as "abc",
    // gives 0.
    if (!text || !*text)
        return UINT(nDefault);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Unsigned, so long digit runs wrap, and "-1" becomes 0u - 1, the bits of int -1.
    UINT value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // "0x1F" gives 1, then 1 * 16 + 15 = 31; OR with 0x20 folds 'F' to 'f'.
        for (p += 2; std::isxdigit(static_cast<unsigned char>(*p)); ++p)
            value = value * 16 + UINT(std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + UINT(*p - '0');
    }
    return negative ? 0u - value : value;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName)
{
    // The first object constructed keeps the role, and only that one clears the pointer when
    // destroyed.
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
    // The name must be settled before it is copied into the profile name below, which thereby
    // loses its ".ini" ending.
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

// On success the caller owns the array and frees it with delete[]. An empty value still gets one
// byte, so a non-null pointer with *pBytes 0 means found but empty.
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
    CProfileStore& store = GetProfileStore();
    // Tested before the value: a null entry deletes the whole section, whatever lpszValue holds.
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
