// What the tests of the picture's dialogs share: the picture's and the shell's strings and the
// dialog templates installed, the settings at their defaults, no scripts or message boxes left
// over, and an application whose main window notes the program messages the dialogs send, with
// the numbers they point to.
#pragma once

#include "model/base/programmessages.h"
#include "model/base/conf.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/tests/headlessdialogs.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace picturedialogtest {

// A program message as the main window received it: the numbers are copied while the sender's
// pointer is still valid (count by message: three angles, two shifts, three indices of modes 6
// and 8).
struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<float> values;
};

class CNotingFrame : public CFrameWnd {
public:
    std::vector<SentMessage> sent;
    // Sees each program message while the sender's record is still valid.
    std::function<void(UINT message, LPARAM lParam)> onMessage;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < WM_USER || message >= WM_APP)
            return CFrameWnd::WindowProc(message, wParam, lParam);
        if (onMessage)
            onMessage(message, lParam);
        SentMessage m{message, wParam, lParam, {}};
        int count = 0;
        if (message == WM_ROTATESTRUCTURE)
            count = 3;
        else if (message == WM_SHIFTSTRUCTURE)
            count = 2;
        else if (message == WM_SETVIEWDIRECTION && (wParam == 6 || wParam == 8))
            count = 3;
        const auto* values = reinterpret_cast<const float*>(lParam);
        m.values.assign(values, values + count);
        sent.push_back(m);
        return 0;
    }
};

class PictureDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<StringResource> strings;
        for (auto area : {resources::PictureStrings(), resources::ShellStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallPictureTables();
        theConf.SetDefaults();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
        m_frame = new CNotingFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        m_app->m_pMainWnd = m_frame;
    }
    void TearDown() override
    {
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        InstallDialogTemplates({});
        InstallStringTable({});
        theConf.SetDefaults();
    }
    // The texts of the message boxes shown so far.
    static std::vector<CString> MessageTexts()
    {
        std::vector<CString> texts;
        for (const auto& m : HeadlessPrompt().Messages())
            texts.push_back(m.text);
        return texts;
    }

    std::unique_ptr<CWinApp> m_app;
    CNotingFrame* m_frame = nullptr;
};

// With the sheets' strings and templates as well.
class DesignSheetDialogTest : public PictureDialogTest {
protected:
    void SetUp() override
    {
        PictureDialogTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::PictureStrings(), resources::ShellStrings(), resources::DesignSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallDesignSheetTables();
    }
};

// With the type sheets' strings and templates as well.
class TypeSheetDialogTest : public DesignSheetDialogTest {
protected:
    void SetUp() override
    {
        DesignSheetDialogTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::PictureStrings(), resources::ShellStrings(), resources::DesignSheetStrings(),
                          resources::TypeSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallTypeSheetTables();
    }
};

}  // namespace picturedialogtest
