#include "documentfixture.h"

#include <fstream>
#include <iterator>

using namespace documenttest;

namespace {

std::string FileHead(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    std::string bytes(4, '\0');
    in.read(bytes.data(), 4);
    return bytes;
}

}  // namespace

TEST_F(DocumentTest, AutoSaveWritesOnlyModifiedDocumentsAndRecordsThem)
{
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->AutoSave());
    EXPECT_TRUE(doc->m_autoSavePath.IsEmpty());
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());

    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    const CString file = doc->m_autoSavePath;
    EXPECT_EQ(0, std::filesystem::path(file.GetString()).filename().string().rfind("~VS", 0)) << file;
    EXPECT_EQ("VSF2", FileHead(file));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_STREQ("Pelorin1", m_app->GetProfileString("AutoSaveFiles", file));

    // Once saved under a name, the entry names the file; the auto-save file stays the same.
    const std::string path = Path("named.pld");
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    EXPECT_STREQ(file, doc->m_autoSavePath);
    EXPECT_STREQ(path.c_str(), m_app->GetProfileString("AutoSaveFiles", file));
    EXPECT_EQ(1u, m_app->EnumProfileValues("AutoSaveFiles").size());

    doc->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(file.GetString()));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
}
