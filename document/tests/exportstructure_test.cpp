#include "rocksaltdocument.h"

#include "vezavod/convert.h"

#include "platform/core/tests/scopedenv.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace documenttest;

namespace {

class ExportStructureTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        strings.insert(strings.end(), resources::DocumentFilesStrings().begin(),
                       resources::DocumentFilesStrings().end());
        InstallStringTable(strings);
        std::filesystem::create_directory(m_temporaries);
        std::filesystem::create_directory(Path("a.b"));
    }
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool TemporariesEmpty() const { return std::filesystem::is_empty(m_temporaries); }

    std::filesystem::path m_temporaries = m_temp.Path() / "tmp";
    ScopedEnv m_tmpdir{"TMPDIR", m_temporaries.c_str()};
};

TEST_F(ExportStructureTest, TheConversionLeavesTheDocumentAsItWasAndNoTemporaryFile)
{
    m_doc->SetModifiedFlag(TRUE);
    m_doc->m_structure.biblio.creationMethod = "by hand";
    const CString path = m_doc->GetPathName(), title = m_doc->GetTitle();
    ASSERT_TRUE(m_doc->ExportStructure(FormatCif, Path("salt.cif").c_str(), FALSE));
    const std::vector<std::string> cif = Lines(Path("salt.cif"));
    ASSERT_GT(cif.size(), 2u);
    EXPECT_EQ("_audit_creation_method 'Created with Pelorin Version 1.8a'", cif[1]);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(path, m_doc->GetPathName());
    EXPECT_EQ(title, m_doc->GetTitle());
    EXPECT_STREQ("by hand", m_doc->m_structure.biblio.creationMethod);
    EXPECT_TRUE(TemporariesEmpty());
}

TEST_F(ExportStructureTest, TheConfigurationNamesTheSpaceGroupFileWrittenBesideIt)
{
    // A name without an extension in a folder with a dot: the space-group file is named after it.
    ASSERT_TRUE(m_doc->ExportStructure(FormatEngineConfiguration, Path("a.b/salt").c_str(), FALSE));
    const std::vector<std::string> configuration = Lines(Path("a.b/salt"));
    ASSERT_GT(configuration.size(), 2u);
    EXPECT_EQ("salt", configuration[0]);
    EXPECT_EQ(std::to_string(m_doc->m_structure.symmetry.code) + " (salt)", configuration[1]);
    EXPECT_FALSE(Lines(Path("a.b/salt.sdt")).empty());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(ExportStructureTest, AFileThatCannotBeMadeFailsQuietlyOrNamedAsEachRoadReportsIt)
{
    const std::string missing = Path("missing/salt");
    EXPECT_FALSE(m_doc->ExportStructure(FormatXyz, (missing + ".xyz").c_str(), FALSE));
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    EXPECT_FALSE(m_doc->ExportStructure(FormatEngineConfiguration, (missing + ".cfg").c_str(), FALSE));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("Cannot create Pelorin Configuration File " + missing + ".cfg !").c_str(),
                 HeadlessPrompt().Messages()[0].text);

    EXPECT_FALSE(m_doc->ExportStructure(FormatCif, (missing + ".cif").c_str(), FALSE));
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());  // the conversion's own report
    EXPECT_TRUE(TemporariesEmpty());
}

}  // namespace
