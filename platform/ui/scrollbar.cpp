/*
 * Supplies the run-time class data for CScrollBar, with CWnd as base.
 */
#include "scrollbar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
