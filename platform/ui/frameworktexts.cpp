/*
 * Finds a text by its number in two steps: the program's string table first, then a wording built
 * in here. A number that neither knows gives an empty string. The "%1" in some texts is returned
 * as it stands, for the caller to fill in.
 */
#include "frameworktexts.h"

CString FrameworkString(UINT id)
{
    CString text;
    if (text.LoadString(id))
        return text;
    switch (id) {
    case AFX_IDS_IDLEMESSAGE: return "Ready";
    case AFX_IDS_UNTITLED: return "Untitled";
    case AFX_IDS_OPENFILE: return "Open";
    // Both numbers share one built-in wording, but the string table is asked with the number
    // itself, so a program can still word them differently.
    case AFX_IDS_SAVEFILE:
    case AFX_IDS_SAVEFILECOPY: return "Save As";
    case AFX_IDS_ALLFILTER: return "All Files (*.*)";
    case AFX_IDP_FAILED_TO_OPEN_DOC: return "Failed to open document.";
    case AFX_IDP_FAILED_TO_SAVE_DOC: return "Failed to save document.";
    case AFX_IDP_ASK_TO_SAVE: return "Save changes to %1?";
    case AFX_IDP_FAILED_TO_CREATE_DOC: return "Failed to create empty document.";
    case AFX_IDP_FILE_TOO_LARGE: return "The file is too large to open.";
    case AFX_IDP_FAILED_TO_START_PRINT: return "Could not start print job.";
    case AFX_IDP_FAILED_TO_PRINT: return "Failed to print document.";
    case AFX_IDP_INVALID_FILENAME: return "Invalid filename.";
    case AFX_IDP_FAILED_INVALID_FORMAT: return "Unexpected file format.";
    case AFX_IDP_FILE_NOT_FOUND:
        return "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    case AFX_IDP_FILE_ACCESS_DENIED: return "%1\nAccess to the file was denied.";
    case AFX_IDP_FILE_DISK_FULL: return "Destination disk is full.";
    default: return CString();
    }
}
