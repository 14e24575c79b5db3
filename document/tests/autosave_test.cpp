/*
 * Auto-saving writes a copy of a modified document and records it under AutoSaveFiles in the
 * profile, without clearing the modified flag; closing the document removes the copy and its
 * entry. Later saves reuse the same path, so a failed one has to leave the previous copy and entry
 * intact. SaveToTempFile is separate: it makes a new file on each call and records nothing. Each
 * test opens an untitled document, marks it modified and then checks the files, and some redirect
 * the cache or temporary folder through the environment to provoke a failure or see where files
 * land.
 */
#include "documentfixture.h"

#include <fstream>
#include <iterator>

using namespace documenttest;

namespace {

// Returns the first four bytes. A missing or shorter file leaves zero bytes in the string, so the
// comparison with the signature fails without an exception.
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
    // False also means that there was nothing to save, not only that writing failed.
    EXPECT_FALSE(doc->AutoSave());
    EXPECT_TRUE(doc->m_autoSavePath.IsEmpty());
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());

    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    const CString file = doc->m_autoSavePath;
    // rfind with position 0 matches only at the start of the name, so a result of 0 means that the
    // name begins with the prefix.
    EXPECT_EQ(0, std::filesystem::path(file.GetString()).filename().string().rfind("~VS", 0)) << file;
    EXPECT_EQ("VSF2", FileHead(file));
    EXPECT_TRUE(doc->IsModified());
    // The entry's name is the path of the copy. Its value is the document's title as long as the
    // document has no path.
    EXPECT_STREQ("Pelorin1", m_app->GetProfileString("AutoSaveFiles", file));

    // Once saved under a name, the entry names the file; the auto-save file stays the same.
    const std::string path = Path("named.pld");
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    EXPECT_STREQ(file, doc->m_autoSavePath);
    EXPECT_STREQ(path.c_str(), m_app->GetProfileString("AutoSaveFiles", file));
    EXPECT_EQ(1u, m_app->EnumProfileValues("AutoSaveFiles").size());

    // The checks below use the path copied earlier, because the document may be gone once it is
    // closed.
    doc->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(file.GetString()));
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
}

TEST_F(DocumentTest, AFailedAutoSaveKeepsThePreviousCopyAndItsEntry)
{
    const std::filesystem::path cache = m_temp.Path() / "cache";
    const std::filesystem::path temp = cache / "pelorin";
    // Only the cache folder is made here; the pelorin folder below it is left for AutoSave to
    // create.
    std::filesystem::create_directory(cache);
    ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.c_str()};
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    doc->m_structure.title = "first";
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    const CString file = doc->m_autoSavePath;
    // The size stands in for the content: the second title is longer, so a copy that had been
    // replaced would be larger.
    const auto first = std::filesystem::file_size(file.GetString());

    doc->m_structure.title = "a much longer second title";
    {
        // The parent of this cache folder does not exist, so the save has nowhere to write. The
        // end of the block restores the working folder for the next save.
        ScopedEnv missing{"XDG_CACHE_HOME", (cache / "missing" / "cache").c_str()};
        EXPECT_FALSE(doc->AutoSave());
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_STREQ(file, doc->m_autoSavePath);
    EXPECT_EQ(first, std::filesystem::file_size(file.GetString()));
    EXPECT_STREQ("Pelorin1", m_app->GetProfileString("AutoSaveFiles", file));

    // The next save replaces the copy in place and leaves no other file behind.
    ASSERT_TRUE(doc->AutoSave());
    EXPECT_STREQ(file, doc->m_autoSavePath);
    EXPECT_LT(first, std::filesystem::file_size(file.GetString()));
    // The distance between the iterators counts the folder's entries; 1 means the copy alone.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator()));
    doc->OnCloseDocument();
}

TEST_F(DocumentTest, SaveToTempFileHandsOverANewFileAndKeepsTheModifiedFlag)
{
    const std::filesystem::path temp = m_temp.Path();
    ScopedEnv tmpdir{"TMPDIR", temp.c_str()};
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    doc->SetModifiedFlag();
    CString first;
    CString second;
    ASSERT_TRUE(doc->SaveToTempFile(first));
    ASSERT_TRUE(doc->SaveToTempFile(second));
    EXPECT_NE(first, second);
    for (const CString& path : {first, second}) {
        EXPECT_EQ(0, std::filesystem::path(path.GetString()).filename().string().rfind("~PL", 0)) << path;
        EXPECT_EQ("VSF2", FileHead(path));
    }
    EXPECT_TRUE(doc->IsModified());
    // These files are handed to the caller, so no auto-save entry may refer to them.
    EXPECT_TRUE(m_app->EnumProfileValues("AutoSaveFiles").empty());
    {
        ScopedEnv missing{"TMPDIR", (temp / "missing").c_str()};
        CString none;
        EXPECT_FALSE(doc->SaveToTempFile(none));
    }
}

// The copy lies in a folder of the user's cache that only the user may enter, closed again when it
// was open to others, and never in the shared temporary folder.
TEST_F(DocumentTest, AutoSaveCopiesArePrivate)
{
    const std::filesystem::path shared = m_temp.Path() / "shared";
    std::filesystem::create_directory(shared);
    // The shared folder starts empty and is the temporary folder during the save, so any file
    // written there would show in the is_empty check.
    ScopedEnv tmpdir{"TMPDIR", shared.c_str()};
    const std::filesystem::path folder = m_temp.Path() / "pelorin";
    std::filesystem::create_directory(folder);
    // The folder is opened to everyone first, so merely using it as found would fail the check for
    // owner-only permissions.
    std::filesystem::permissions(folder, std::filesystem::perms::all);

    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->AutoSave());
    EXPECT_EQ(std::filesystem::path(doc->m_autoSavePath.GetString()).parent_path(), folder);
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(shared));
    doc->OnCloseDocument();
}
