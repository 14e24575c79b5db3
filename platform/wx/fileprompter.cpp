/*
 * Asks for a file name through the toolkit's chooser: the caller's flags, filter and starting path
 * are put in the chooser's terms, and the path picked comes back in the same string.
 */
#include "fileprompter.h"

#include "mirror.h"
#include "toolkittext.h"

#include <wx/filedlg.h>
#include <wx/wx.h>

namespace {

// "name|pattern|...|" with the closing bars left off: the chooser's wildcard.
wxString Wildcard(CString filter)
{
    // Both closing bars of "Text|*.txt||" go, leaving "Text|*.txt"; a filter of bars alone ends
    // empty and takes the chooser's default.
    while (!filter.IsEmpty() && filter[filter.GetLength() - 1] == '|')
        filter = filter.Left(filter.GetLength() - 1);
    return filter.IsEmpty() ? wxString(wxFileSelectorDefaultWildcardStr) : ToolkitText(filter);
}

}  // namespace

BOOL ScreenFilePrompt::PromptFileName(CString& fileName, const CString& title, DWORD flags, BOOL openFileDialog,
                                      const CString& filter, const CString& defaultExt)
{
    long style = openFileDialog ? wxFD_OPEN : wxFD_SAVE;
    if (openFileDialog && (flags & OFN_FILEMUSTEXIST))
        style |= wxFD_FILE_MUST_EXIST;
    if (!openFileDialog && (flags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    const int slash = fileName.ReverseFind('/');
    wxFileDialog chooser(ActiveToolkitWindow(), ToolkitText(title),
                         slash >= 0 ? ToolkitText(fileName.Left(slash)) : wxString(),
                         ToolkitText(slash >= 0 ? fileName.Mid(slash + 1) : fileName), Wildcard(filter), style);
    // Cancel leaves the caller's fileName as it was.
    if (chooser.ShowModal() != wxID_OK)
        return FALSE;
    fileName = TreeText(chooser.GetPath());
    // A name without an extension gets the default one, as the system's dialog adds it.
    const int name = fileName.ReverseFind('/') + 1;
    // Only the part after the last slash is searched, so a dot in a folder does not count:
    // "/a.b/part" with "txt" becomes "/a.b/part.txt".
    if (!defaultExt.IsEmpty() && fileName.Mid(name).Find('.') < 0)
        fileName += "." + defaultExt;
    return TRUE;
}
