// The selected rows of a report list as text on the clipboard: each row's first columns joined by
// tabs, every row ended by CR LF, in row order. Nothing is copied when the clipboard cannot be
// opened; with no row selected the clipboard gets an empty text.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/listctrl.h"

CString SelectedRowsText(const CListCtrl& list, int columns);
BOOL CopySelectedRows(const CListCtrl& list, int columns, CWnd* owner);
