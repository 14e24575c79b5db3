// A rock-salt document opened in the document fixture, with the document's and the shell's
// strings (the building steps' texts) and the settings store at its defaults.
#pragma once

#include "documentfixture.h"
#include "recordedcmdui.h"
#include "rocksalt.h"

#include "model/base/conf.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/view.h"

#include <vector>

namespace documenttest {

// Keeps the hints of the document's updates.
class CHintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;
};

class RockSaltDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        theConf.SetDefaults();
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        strings.insert(strings.end(), resources::ShellStrings().begin(), resources::ShellStrings().end());
        InstallStringTable(strings);
        rocksalt::WriteDocument(Path("salt.pld"));
        m_doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(Path("salt.pld").c_str()));
        ASSERT_NE(nullptr, m_doc);
        m_doc->AddView(&m_view);
    }
    void TearDown() override
    {
        if (m_doc)
            m_doc->RemoveView(&m_view);
        DocumentTest::TearDown();
        theConf.SetDefaults();
    }
    // A command of the document, and the state its update handler gives the command's button.
    void Command(UINT id) { m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    RecordedCmdUI Update(UINT id)
    {
        RecordedCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(m_doc, FALSE)) << id;
        return ui;
    }

    // The first visible atom of the site, after skipping as many.
    int AtomOfSite(int site, int skip = 0) const
    {
        const CArray<CAtom>& atoms = m_doc->m_structure.atoms.atoms;
        for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
            if (atoms[i].code.parmIndex == site && !atoms[i].IsHidden() && skip-- == 0)
                return int(i);
        return -1;
    }

    CHintView m_view;
    CPelorinDoc* m_doc = nullptr;
};

}  // namespace documenttest
