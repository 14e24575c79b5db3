// What the tests of the building dialogs share: a rock-salt document, the building area's
// strings and templates (with the document's, the shell's and the design sheets'), no scripts or
// boxes left over, and a main window that applies the dialogs' requests to the document as the
// main frame does (the undo step of each, then the structure's operation) and notes them with
// the values they carried.
#pragma once

#include "editing/dialogs/filldialogs.h"

#include "document/tests/rocksaltdocument.h"
#include "model/base/programmessages.h"
#include "model/bondtypes.h"
#include "resources/resourceareas.h"

#include "platform/ui/commandids.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace buildingtest {

// Lets a dialog test run against a real document. A dialog sends its request to the main window,
// where WindowProc unpacks the parameters, changes the structure directly or through the document,
// and appends one Request for the test to compare with the result. SetUp has to create the frame,
// give it the document and make it the application's main window before a dialog runs; TearDown
// takes these steps back.
struct Request {
    UINT message = 0;
    WPARAM wParam = 0;
    float epsilon = 0;  // WM_FILLSUPERCELL
    std::vector<CBondType> rules;  // WM_CONNECTATOMS
    std::vector<int> central, ligand;  // WM_FILLSPHERES
    int cycles = 0;
    int result = 0;  // what the request created
};

class CBuildingFrame : public CFrameWnd {
public:
    // Must be set before the first request arrives, since WindowProc reaches through it before it
    // looks at which message came.
    CPelorinDoc* m_doc = nullptr;
    std::vector<Request> m_requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_USER itself is taken here and WM_APP is not. A message in between never reaches
        // CFrameWnd; one without a branch below is still noted, with result 0.
        if (message < WM_USER || message >= WM_APP)
            return CFrameWnd::WindowProc(message, wParam, lParam);
        Request noted;
        noted.message = message;
        noted.wParam = wParam;
        CStructure& s = m_doc->m_structure;
        if (message == WM_FILLSUPERCELL) {
            noted.epsilon = *reinterpret_cast<const float*>(lParam);
            float range[6];
            CFillSuperCellDlg::KindRange(int(wParam), noted.epsilon, range);
            // Saved before the structure changes, so that undo returns to the state without the
            // new atoms; the step is saved even if nothing is then created.
            m_doc->SaveUndoStep(52);
            noted.result = s.FillStructure(1, range, 1);
        } else if (message == WM_CONNECTATOMS) {
            auto* rules = reinterpret_cast<CArray<CBondType>*>(lParam);
            // Copied before ConnectAtoms gets the array by a non-const pointer, so the test sees
            // the rules as they were sent.
            noted.rules.assign(rules->GetData(), rules->GetData() + rules->GetSize());
            m_doc->SaveUndoStep(62);
            noted.result = s.ConnectAtoms(0, nullptr, rules, -1, nullptr);
        } else if (message == WM_ADDATOMS) {
            // This request passes to the frame, which deletes it: the sender must allocate it with
            // new. The other requests are only read or used during the call.
            const std::unique_ptr<AddAtomsRequest> request(reinterpret_cast<AddAtomsRequest*>(lParam));
            noted.result = m_doc->AddAtoms(*request);
        } else if (message == WM_FILLSPHERES) {
            const auto& request = *reinterpret_cast<const FillSpheresRequest*>(lParam);
            noted.central.assign(request.centralTypes, request.centralTypes + request.centralCount);
            noted.ligand.assign(request.ligandTypes, request.ligandTypes + request.ligandCount);
            noted.cycles = request.cycles;
            noted.result = m_doc->FillSpheres(request);
        }
        // Requests that go through the document are left out here, as are operations that created
        // nothing.
        if (noted.result > 0 && (message == WM_FILLSUPERCELL || message == WM_CONNECTATOMS))
            s.UpdateAfterChange(1);
        m_requests.push_back(noted);
        return 0;
    }
};

class BuildingDialogTest : public documenttest::RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::DocumentStrings(), resources::ShellStrings(), resources::BuildingStrings(),
                          resources::DesignSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallBuildingTables();
        resources::InstallDesignSheetTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        m_building = new CBuildingFrame;
        // A failure leaves SetUp at once, but TearDown still runs, which is why it asks IsWindow
        // before destroying.
        ASSERT_TRUE(m_building->Create(nullptr, "Pelorin"));
        m_building->m_doc = m_doc;
        m_app->m_pMainWnd = m_building;
    }
    void TearDown() override
    {
        // Put back first, so that the application never points to a destroyed window.
        m_app->m_pMainWnd = m_frame;
        if (IsWindow(m_building))
            m_building->DestroyWindow();
        HeadlessDialogs().Clear();
        RockSaltDocumentTest::TearDown();
    }
    CStructure& Structure() { return m_doc->m_structure; }
    void Undo() { m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr); }
    static CString Text(const CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static bool Enabled(const CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::vector<CString> MessageTexts()
    {
        std::vector<CString> texts;
        for (const auto& m : HeadlessPrompt().Messages())
            texts.push_back(m.text);
        return texts;
    }

    CBuildingFrame* m_building = nullptr;
};

}  // namespace buildingtest
