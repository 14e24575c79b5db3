/*
 * Exports a rock-salt document through ExportStructure, the Save As dialog and SaveAsType, then
 * reads the resulting files back. The tests hold the export to three promises: the document is
 * unchanged by a foreign format, an old file survives a failed export, and no temporary files stay
 * behind. Save As in the program's own formats is the exception, as it moves the document to the
 * new file. The fixture points TMPDIR at a folder of its own, so leftovers can be looked for
 * there.
 */
#include "rocksaltdocument.h"

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include "platform/core/tests/filesizelimit.h"
#include "platform/core/tests/scopedenv.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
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
        // TMPDIR already names this folder, but it has to be created before an export can put
        // files in it.
        std::filesystem::create_directory(m_temporaries);
        // The dot in the folder name catches code that looks for an extension in the whole path
        // instead of the file name.
        std::filesystem::create_directory(Path("a.b"));
    }
    // Save As with the type (1-based) and the name typed.
    BOOL SaveAs(int type, const std::string& name)
    {
        // The list counts from 0 and the type from 1, so type 4 picks item 3. The script is queued
        // first because OnFileSaveAs runs the dialog before it returns.
        HeadlessDialogs().Add([type, name](CDialog& d) {
            ChooseItem(d, cmb1, type - 1);
            TypeText(d, edt1, name.c_str());
            ClickButton(d, IDOK);
        });
        const size_t runs = HeadlessDialogs().Runs().size();
        m_doc->OnFileSaveAs();
        // True when exactly one dialog ran; it does not tell whether a file was written, which the
        // callers check themselves.
        return HeadlessDialogs().Runs().size() == runs + 1;
    }
    // Gives fewer bytes for a shorter file and an empty string for a missing one, so a comparison
    // fails instead of reading garbage.
    static std::string Head(const std::string& path, size_t count)
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), std::streamsize(count));
        return bytes.substr(0, size_t(in.gcount()));
    }
    // A missing file and an empty one both give no lines.
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Throws if the folder is gone, so a removed folder does not pass for an empty one.
    bool TemporariesEmpty() const { return std::filesystem::is_empty(m_temporaries); }

    // Must stay before m_tmpdir, whose initialiser uses this path.
    std::filesystem::path m_temporaries = m_temp.Path() / "tmp";
    ScopedEnv m_tmpdir{"TMPDIR", m_temporaries.c_str()};
};

TEST_F(ExportStructureTest, TheConversionLeavesTheDocumentAsItWasAndNoTemporaryFile)
{
    // Set so that an export that cleared the flag would be noticed.
    m_doc->SetModifiedFlag(TRUE);
    // The file gets the program's own creation line in place of this text, and the document must
    // still hold the text afterwards.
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

// The structure's CIF keeps what a crystallographer keeps it for: each coordinate with the
// decimals its s.u. calls for, a label of its own for every site, a Uani site's U(eq) and the
// disorder groups.
TEST_F(ExportStructureTest, TheCifKeepsUncertaintiesLabelsAndDisorderGroups)
{
    CParms& parms = m_doc->m_structure.parms;
    ASSERT_EQ(parms.sites.GetSize(), 2);
    // Gives the second site, chlorine, the label the sodium site is written with. The file has to
    // tell them apart, so chlorine comes out as Na1_2.
    std::strcpy(parms.sites[1].label, "Na1");
    // The uncertainty sets the decimals: 0.5 with 0.000005 is written as 0.500000(5), while y and
    // z without one keep four decimals.
    parms.sites[1].esd[0] = 0.000005f;
    std::strcpy(parms.sites[1].disorderGroup, "2");
    parms.sites[0].displacementKind = 1;
    // With no isotropic value of its own, the site's U(eq) has to come from the tensor below: the
    // mean of three times 0.0123 is 0.0123.
    parms.sites[0].isoDisplacement = -999.0f;
    CTherm therm;
    // Ties the tensor to the first site, sodium.
    therm.siteIndex = 0;
    const float u[6] = {0.0123f, 0.0123f, 0.0123f, 0, 0, 0};
    std::copy(std::begin(u), std::end(u), therm.values);
    // -999 stands for no uncertainty, so the tensor's row is written without parentheses.
    std::fill(std::begin(therm.esds), std::end(therm.esds), -999.0f);
    parms.therms.Add(therm);
    ASSERT_TRUE(m_doc->ExportStructure(FormatCif, Path("salt.cif").c_str(), FALSE));
    const std::vector<std::string> cif = Lines(Path("salt.cif"));
    // Finds the first line with the given start, or gives an empty string. The trailing blanks
    // matter: "Na1 " finds the atom row, which has one blank after the label, and "Na1  " the
    // tensor row, which has two. Neither matches Na1_2.
    const auto row = [&cif](const std::string& start) {
        const auto found =
            std::find_if(cif.begin(), cif.end(), [&start](const std::string& line) { return line.starts_with(start); });
        return found == cif.end() ? std::string() : *found;
    };
    const std::string sodium = row("Na1 ");
    const std::string chlorine = row("Na1_2 ");
    EXPECT_TRUE(sodium.starts_with("Na1 Na+1  0.0000  0.0000  0.0000 ")) << sodium;
    EXPECT_TRUE(sodium.ends_with(" Uani  0.0123 . .")) << sodium;
    EXPECT_TRUE(chlorine.starts_with("Na1_2 Cl-1  0.500000(5)  0.5000  0.5000 ")) << chlorine;
    // The last column is the disorder group; the sodium row, which has none, ends in a dot there.
    EXPECT_TRUE(chlorine.ends_with(" . 2")) << chlorine;
    EXPECT_EQ("Na1  0.0123  0.0123  0.0123  0.000  0.000  0.000", row("Na1  "));
}

TEST_F(ExportStructureTest, TheConfigurationNamesTheSpaceGroupFileWrittenBesideIt)
{
    // A name without an extension in a folder with a dot: the space-group file is named after it.
    ASSERT_TRUE(m_doc->ExportStructure(FormatEngineConfiguration, Path("a.b/salt").c_str(), FALSE));
    const std::vector<std::string> configuration = Lines(Path("a.b/salt"));
    ASSERT_GT(configuration.size(), 2u);
    EXPECT_EQ("salt", configuration[0]);
    // The second line holds the symmetry code and, in parentheses, the name of the space-group
    // file without its extension.
    EXPECT_EQ(std::to_string(m_doc->m_structure.symmetry.code) + " (salt)", configuration[1]);
    // Had the dot in the folder name been taken for an extension, the file would not be at this
    // path.
    EXPECT_FALSE(Lines(Path("a.b/salt.sdt")).empty());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(ExportStructureTest, AFileThatCannotBeMadeIsNamedAsEachRoadReportsIt)
{
    // The folder is never created, so no file can be made in it.
    const std::string missing = Path("missing/salt");
    EXPECT_FALSE(m_doc->ExportStructure(FormatXyz, (missing + ".xyz").c_str(), FALSE));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("Cannot write structure file " + missing + ".xyz !\nAn existing file is left as it was.").c_str(),
                 HeadlessPrompt().Messages()[0].text);

    // The prompts pile up over the whole test, which is why the expected count and the index grow
    // by one with each failure.
    EXPECT_FALSE(m_doc->ExportStructure(FormatEngineConfiguration, (missing + ".cfg").c_str(), FALSE));
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("Cannot create Pelorin Configuration File " + missing + ".cfg !").c_str(),
                 HeadlessPrompt().Messages()[1].text);

    EXPECT_FALSE(m_doc->ExportStructure(FormatCif, (missing + ".cif").c_str(), FALSE));
    EXPECT_EQ(3u, HeadlessPrompt().Messages().size());  // the conversion's own report
    EXPECT_TRUE(TemporariesEmpty());

    // The configuration is written, its space-group file not: that file is named.
    std::filesystem::create_directory(Path("blocked.sdt"));
    // A folder already occupies the name blocked.sdt, so the space-group file cannot be created
    // although the configuration can.
    EXPECT_FALSE(m_doc->ExportStructure(FormatEngineConfiguration, Path("blocked.cfg").c_str(), FALSE));
    ASSERT_EQ(4u, HeadlessPrompt().Messages().size());
    EXPECT_EQ("Cannot create symmetry data file " + Path("blocked.sdt") + "\nfor Pelorin Configuration File " +
                  Path("blocked.cfg") + " !",
              HeadlessPrompt().Messages()[3].text.GetString());
    EXPECT_TRUE(std::filesystem::is_directory(Path("blocked.sdt")));
}

TEST_F(ExportStructureTest, ATextFormatReplacesAnOldFileOnlyWhenItWritesSomething)
{
    const std::string path = Path("salt.xyz");
    std::ofstream(path) << "old\n";
    ASSERT_TRUE(m_doc->ExportStructure(FormatXyz, path.c_str(), FALSE));
    const std::vector<std::string> lines = Lines(path);
    ASSERT_GT(lines.size(), 2u);
    // An XYZ file starts with the atom count and a comment line, so the count is the number of
    // lines less two: ten lines would begin with 8.
    EXPECT_EQ(std::to_string(lines.size() - 2), lines[0]);

    // Nothing visible to write: the old file stays, and nothing is left beside it.
    std::ofstream(path) << "old\n";
    for (INT_PTR i = 0; i < m_doc->m_structure.atoms.atoms.GetSize(); ++i)
        m_doc->m_structure.atoms.atoms[i].flags |= AtomHidden;
    // All atoms are hidden by now, so there is nothing to export; this counts as a failure with a
    // reason of its own in the message.
    EXPECT_FALSE(m_doc->ExportStructure(FormatXyz, path.c_str(), FALSE));
    EXPECT_EQ(std::vector<std::string>{"old"}, Lines(path));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("Cannot write structure file " + path + " !\nThe structure has no visible atoms.").c_str(),
                 HeadlessPrompt().Messages()[0].text);
    // A leftover would be named after the target with something appended, such as
    // salt.xyz.partial. rfind from position 0 tests whether the entry starts with that prefix, and
    // the target itself does not match it.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().string().rfind(path + ".", 0), std::string::npos) << entry.path();
}

// The text formats write into a new file of their own beside the target: a link planted under a
// name a temporary once had is not followed, and a disk too full for the new text leaves the old
// file whole and says so.
TEST_F(ExportStructureTest, TextFormatsFollowNoPlantedLinkAndSurviveAFullDisk)
{
    std::ofstream(Path("victim")) << "untouched\n";
    for (const auto& [code, name] : {std::pair{FormatXyz, "salt.xyz"}, {FormatCssr, "salt.cssr"}}) {
        // The link waits under the target's name plus .partial; writing through it would overwrite
        // the victim file.
        std::filesystem::create_symlink(Path("victim"), Path(name) + ".partial");
        std::ofstream(Path(name)) << "old\n";
        EXPECT_TRUE(m_doc->ExportStructure(code, Path(name).c_str(), FALSE)) << name;
        EXPECT_GT(Lines(Path(name)).size(), 2u) << name;
        EXPECT_FALSE(std::filesystem::is_symlink(Path(name))) << name;

        // The text of the successful export is what the failing one below must leave in place.
        const std::vector<std::string> written = Lines(Path(name));
        {
            // Sixteen bytes are too few for either format. The limit ends with this block, so the
            // next round can write its files again.
            const ScopedFileSizeLimit full(16);
            EXPECT_FALSE(m_doc->ExportStructure(code, Path(name).c_str(), FALSE)) << name;
        }
        EXPECT_EQ(written, Lines(Path(name))) << name;
        ASSERT_FALSE(HeadlessPrompt().Messages().empty());
        EXPECT_STREQ(("Cannot write structure file " + Path(name) + " !\nAn existing file is left as it was.").c_str(),
                     HeadlessPrompt().Messages().back().text);
    }
    EXPECT_EQ(std::vector<std::string>{"untouched"}, Lines(Path("victim")));
    // One message for each format's failed export; the successful ones report nothing.
    EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
}

TEST_F(ExportStructureTest, SaveAsWritesEachStructureTypeWithItsExtensionWhereTheNameHasNone)
{
    // The type's extension is added in capitals when the typed name has none. A name with one
    // keeps it, as given.cif does, a trailing dot is not doubled, so "ends." becomes ends.XYZ, and
    // the dot in a.b does not count as an extension.
    const struct {
        int type;
        const char* typed;
        const char* written;
        int format;  // as the conversion recognises the file
    } cases[] = {
        {3, "old", "old.VS1", FormatOldBinary},   {4, "salt", "salt.CIF", FormatCif},
        {5, "salt", "salt.CRY", FormatCrystin},   {6, "salt", "salt.CSD", FormatFdat},
        {7, "salt", "salt.PDB", FormatPdb},       {8, "shelx", "shelx.DAT", FormatShelx},
        {9, "salt", "salt.XYZ", FormatXyz},       {4, "a.b/salt", "a.b/salt.CIF", FormatCif},
        {4, "given.cif", "given.cif", FormatCif}, {9, "ends.", "ends.XYZ", FormatXyz},
    };
    m_doc->SetModifiedFlag(TRUE);
    const CString path = m_doc->GetPathName();
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveAs(c.type, Path(c.typed))) << c.typed;
        // The converter's own recognition is asked, so the content has to be of the chosen format
        // and not just the name.
        EXPECT_EQ(c.format, convertentry::GetFileFormat(Path(c.written).c_str())) << c.written;
        // A foreign format leaves the document's own file as it was.
        EXPECT_EQ(path, m_doc->GetPathName());
        EXPECT_TRUE(m_doc->IsModified());
    }
    // The file must not also appear under the name as typed, without the extension.
    EXPECT_FALSE(std::filesystem::exists(Path("a.b/salt")));
    // Schakal files are written, never read.
    ASSERT_TRUE(SaveAs(10, Path("schakal")));
    EXPECT_EQ("TITL ", Head(Path("schakal.DAT"), 5));
    EXPECT_TRUE(TemporariesEmpty());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(ExportStructureTest, SaveAsInTheOwnFormatMovesTheDocumentToTheNewFile)
{
    // Types 1 and 2 both write a file with the program's own head. PLD is added to a bare name,
    // while a typed .vsf is kept.
    const struct {
        int type;
        const char* typed;
        const char* written;
    } cases[] = {
        {1, "copy", "copy.PLD"},
        {2, "container", "container.PLD"},
        {2, "kept.vsf", "kept.vsf"},
        {1, "a.b/inside", "a.b/inside.PLD"},
    };
    for (const auto& c : cases) {
        // Set again in each round because a save in the own format clears it.
        m_doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(SaveAs(c.type, Path(c.typed)));
        EXPECT_EQ(std::string("VSF2\x1A"), Head(Path(c.written), 5)) << c.written;
        // Unlike a foreign format, this one changes the document's path to the file just written.
        EXPECT_STREQ(Path(c.written).c_str(), m_doc->GetPathName());
        EXPECT_FALSE(m_doc->IsModified());
    }
    // Cancel writes nothing and keeps the document where it is.
    const CString path = m_doc->GetPathName();
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    m_doc->OnFileSaveAs();
    EXPECT_EQ(path, m_doc->GetPathName());
}

TEST_F(ExportStructureTest, PicturesNeedAStructureView)
{
    // The document here has only its plain view: none of the picture types writes a file.
    m_doc->m_structure.displayData.rendered = 0;
    // SaveAsType is called directly, without the dialog, and must return false and create no file.
    for (const auto& [type, written] : {std::pair{11, "salt.WRL"}, {12, "salt.WMF"}, {13, "salt.BMP"}}) {
        EXPECT_FALSE(m_doc->SaveAsType(type, Path("salt").c_str())) << type;
        EXPECT_FALSE(std::filesystem::exists(Path(written))) << written;
    }
    // The refusal is silent: no message is shown for a missing structure view.
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

}  // namespace
