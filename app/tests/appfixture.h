// The Pelorin application object started on a private profile in a temporary folder, with the
// program's resources, and taken down again after each test.
#pragma once

#include "app/mainframe.h"
#include "app/pelorinapp.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/resources.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/os/profile.h"
#include "platform/ui/commandids.h"
#include "platform/ui/commandline.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "resources/programresources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources::InstallProgramResources();
        theConf.SetDefaults();
        // Each start adds the resources it loads to the program-wide store.
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        theResources.BondLengths.RemoveAll();
        theResources.AtomTypePairs.RemoveAll();
        theResources.CovalentParms.RemoveAll();
        theResources.RigidMolecules.RemoveAll();
        theResources.RigidTemplates.RemoveAll();
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
        HeadlessDialogs().Clear();
        m_app = std::make_unique<CPelorinApp>();
    }
    void TearDown() override
    {
        if (m_app->m_pMainWnd && IsWindow(m_app->m_pMainWnd))
            m_app->m_pMainWnd->DestroyWindow();
        m_app.reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
        HeadlessDialogs().Clear();
        theConf.SetDefaults();
    }

    // Settings of this version, with no empty document at a plain start.
    void StoreSettingsWithoutFileNew()
    {
        m_app->SetRegistryKey("Ostrand");
        m_app->WriteProfileInt("Application", "FileNew", 0);
        m_app->WriteProfileInt("Application", "Version", 384);
    }
    // Starts the program with these arguments after the program's name.
    BOOL Start(std::vector<std::string> args = {})
    {
        m_args = {"pelorin"};
        m_args.insert(m_args.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const std::string& a : m_args)
            argv.push_back(a.c_str());
        AfxSetCommandLine(int(argv.size()), argv.data());
        return m_app->InitInstance();
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }
    // The bundled example's known structure with the observed peaks computed from it, opened from a
    // job script in a folder of the test's own; null when it does not open.
    CPelorinDoc* OpenKnownSalt()
    {
        const std::filesystem::path example = std::filesystem::path(PELORIN_SOURCE_DIR) / "examples" / "salt";
        const std::filesystem::path folder = m_temp.Path() / "known";
        std::filesystem::create_directories(folder);
        for (const char* name : {"salt.cfg", "salt.dif", "p21c.sdt"})
            std::filesystem::copy_file(example / name, folder / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(folder / "known.inp")
            << "loadcfg(salt.cfg)\nset(2thetamax,60)\nloadpdiffexp(salt.dif)\noptimize\n";
        return dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile((folder / "known.inp").c_str()));
    }
    // The Edit menu's Undo item as the frame shows it when the menu opens.
    CString UndoItem() const
    {
        CMenu* edit = Frame()->GetMenu()->GetSubMenu(1);
        Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit->GetSafeHmenu()), 1);
        CString text;
        edit->GetMenuString(ID_EDIT_UNDO, text, MF_BYCOMMAND);
        return text;
    }
    CPelorinDoc* ActiveDoc() const { return Frame() ? Frame()->GetActivePelorinDoc() : nullptr; }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }
    // The INI file of an older version in the profile's folder.
    void WriteIni(const std::string& content) const { std::ofstream(Path("Pelorin.ini")) << content; }
    CProfileStore& Profile() const { return m_app->GetProfileStore(); }
    DWORD StoredNumber(const char* section, const char* name) const
    {
        DWORD value = 0;
        EXPECT_TRUE(Profile().ReadNumber(section, name, value)) << section << "/" << name;
        return value;
    }

    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CPelorinApp> m_app;
    std::vector<std::string> m_args;
};

}  // namespace apptest
