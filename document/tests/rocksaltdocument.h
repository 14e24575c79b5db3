// A rock-salt document opened in the document fixture, with the document's and the shell's
// strings (the building steps' texts) and the settings store at its defaults.
#pragma once

#include "documentfixture.h"
#include "rocksalt.h"

#include "model/base/conf.h"

#include <vector>

namespace documenttest {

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
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        theConf.SetDefaults();
    }

    CPelorinDoc* m_doc = nullptr;
};

}  // namespace documenttest
