// ShellExecute: the shell service (platform/os/shell.h) under its Win32 name. The owner window
// plays no part; the result is above 32 on success, else one of the SE_ERR_ codes.
#pragma once

#include "messages.h"
#include "platform/os/shell.h"

inline HINSTANCE ShellExecute(HWND /*hwnd*/, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                              LPCTSTR lpDirectory, INT nShowCmd)
{
    return reinterpret_cast<HINSTANCE>(ShellOpen(lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd));
}
