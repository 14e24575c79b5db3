// What the tests of the annotation dialogs share: the program's strings and templates installed,
// the settings at their defaults, no scripts, message boxes or recent texts left over, and the
// texts of the message boxes shown.
#pragma once

#include "editing/dialogs/labeldlg.h"
#include "model/base/conf.h"
#include "resources/programresources.h"

#include "platform/ui/combobox.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/tests/headlessdialogs.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class AnnotationDialogTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        resources::InstallProgramResources();
        theConf.SetDefaults();
        RecentTexts().RemoveAll();
    }
    void TearDown() override
    {
        RecentTexts().RemoveAll();
        theConf.SetDefaults();
        HeadlessDialogTest::TearDown();
    }
    static std::vector<CString> MessageTexts()
    {
        std::vector<CString> texts;
        for (const auto& m : HeadlessPrompt().Messages())
            texts.push_back(m.text);
        return texts;
    }
    static INT_PTR RunDialog(CDialog& dialog, UINT id, const std::function<void(CDialog&)>& script)
    {
        HeadlessDialogs().Add(id, script);
        return dialog.DoModal();
    }
    static bool IsEnabled(const CWnd& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static bool IsShown(const CWnd& d, int id) { return d.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // The lines of a combo or list box.
    static std::vector<CString> Lines(const CWnd& d, int id)
    {
        std::vector<CString> lines;
        const auto* box = dynamic_cast<const CComboBox*>(d.GetDlgItem(id));
        for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
            CString line;
            box->GetLBText(i, line);
            lines.push_back(line);
        }
        return lines;
    }
};
