/*
 * Joins its two member pages into one sheet, with the contents as the first tab.
 */
#include "document/files/filepropsheet.h"

IMPLEMENT_DYNAMIC(CFilePropSheet, CPropertySheet)

CFilePropSheet::CFilePropSheet(CWnd* pParentWnd) : CPropertySheet(IDS_FILE_PROPERTIES, pParentWnd)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_contents);
    AddPage(&m_atoms);
}
