/*
 * Routes the two scroll messages to the recording handlers.
 */
#include "recordingparent.h"

BEGIN_MESSAGE_MAP(RecordingParent, CWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()
