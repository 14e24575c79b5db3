/*
 * Prepares the list that the count pages share and leaves the rows to the derived page, which has
 * to call this OnInitDialog before it inserts them.
 */
#include "document/files/filepropcountpage.h"

#include "platform/ui/ddx.h"
#include "platform/ui/metrics.h"

namespace {

constexpr int CountColumnWidth = 80;

}  // namespace

IMPLEMENT_DYNAMIC(CFilePropCountPage, CPropertyPage)

CFilePropCountPage::CFilePropCountPage(UINT templateId, UINT kindHeading)
    : CPropertyPage(templateId), m_kindHeading(kindHeading)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CFilePropCountPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_PROP_LIST, m_list);
}

BOOL CFilePropCountPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    CString heading;
    heading.LoadString(m_kindHeading);
    // Room for the vertical scroll bar is set aside. A client width of 300 and a scroll bar of 17
    // leave 300 - 17 - 80 = 203 for the kind.
    m_list.InsertColumn(0, heading, LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL) - CountColumnWidth);
    heading.LoadString(IDS_PROP_COUNT);
    m_list.InsertColumn(1, heading, LVCFMT_RIGHT, CountColumnWidth);
    return TRUE;
}
