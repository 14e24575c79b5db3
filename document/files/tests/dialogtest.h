// What the dialog tests of this folder share: the folder's resources installed alone, no scripts
// or message boxes left over from another test, and the text of a control.
#pragma once

#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <filesystem>

class DocumentFilesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable(resources::DocumentFilesStrings());
        resources::InstallDocumentFilesTables();
        ClearServices();
    }
    void TearDown() override
    {
        // A file dialog without OFN_NOCHANGEDIR moves the process into the chosen folder.
        std::filesystem::current_path(m_before);
        ClearServices();
    }

private:
    static void ClearServices()
    {
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }

    const std::filesystem::path m_before = std::filesystem::current_path();
};

inline CString TextOf(const CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}
