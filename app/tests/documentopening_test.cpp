// Opening files through the application: the program's own documents, foreign structure files
// converted into a temporary container that is reused while the file is unchanged, the list of
// the structures of a file that holds several, Load Structure, and the temporary files going
// with the last document that uses them.
#include "appfixture.h"

#include "document/files/diffimportsheet.h"
#include "document/files/filechooseformatdlg.h"
#include "document/files/filekind.h"
#include "document/files/fileloaddlg.h"
#include "document/files/tests/pdfpages.h"
#include "document/tests/bondedsites.h"
#include "document/tests/rocksalt.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/recentfiles.h"
#include "platform/ui/userinput.h"
#include "platform/ui/wnd.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

#include <unistd.h>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name)
{
    // The structure files of the file-handling tests.
    return TestData().parent_path().parent_path().parent_path() / "document/files/tests/data" / name;
}

// The files the document's imports read.
fs::path ImportFixture(const char* name)
{
    return TestData().parent_path().parent_path().parent_path() / "document/tests/data" / name;
}

// A click on a row of the structure list, with Ctrl to add it to the chosen ones.
void ClickRow(CDialog& d, int row, bool control)
{
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
    CRect rect;
    ASSERT_TRUE(list->GetItemRect(row, &rect, LVIR_BOUNDS));
    SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON | (control ? MK_CONTROL : 0),
                     CPoint(rect.left + 2, rect.top + 2));
}

// The program before its start, with a temporary folder of its own.
class OpeningBase : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directory(m_temp.Path() / "tmp");
        StoreSettingsWithoutFileNew();
    }

    // Hands the posted messages to their windows (the list of structures comes that way).
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    // The temporary files made for opening: containers and extracted records.
    // The temporary folder's files but the engine's private base for its runs, which a document
    // window's diagram uses for its R-factor.
    std::vector<std::string> TemporaryFiles() const
    {
        const std::string jobBase = "pelorin-" + std::to_string(geteuid());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_temp.Path() / "tmp"))
            if (entry.path().filename() != jobBase)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<CPelorinDoc*> Documents() const
    {
        std::vector<CPelorinDoc*> docs;
        POSITION pos = m_app->GetFirstDocTemplatePosition();
        CDocTemplate* docTemplate = m_app->GetNextDocTemplate(pos);
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos;)
            docs.push_back(dynamic_cast<CPelorinDoc*>(docTemplate->GetNextDoc(docPos)));
        return docs;
    }
    // The structure list answers by choosing the rows (none: Cancel).
    static void ChooseRows(const std::vector<int>& rows, int* shown = nullptr)
    {
        HeadlessDialogs().Add(IDD_FILE_LOAD, [rows, shown](CDialog& d) {
            if (shown)
                *shown = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST))->GetItemCount();
            if (rows.empty()) {
                ClickButton(d, IDCANCEL);
                return;
            }
            for (size_t i = 0; i < rows.size(); ++i)
                ClickRow(d, rows[i], i > 0);
            ClickButton(d, IDOK);
        });
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : HeadlessPrompt().Messages())
            texts.emplace_back(message.text.GetString());
        return texts;
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

class Opening : public OpeningBase {
protected:
    void SetUp() override
    {
        OpeningBase::SetUp();
        ASSERT_TRUE(Start());
        // The structures in the file's order.
        theConf.FileLoadDlg.Sort = 0;
    }
};

using CommandLineOpening = OpeningBase;

// A file named on the command line that does not become a document at once never ends the
// program: a refused file leaves it running with its empty frame after the messages, and a file
// of several structures shows their list as File > Open does. Nothing temporary stays behind.
TEST_F(CommandLineOpening, AFileThatDoesNotOpenAtOnceLeavesTheProgramRunning)
{
    std::ofstream(Path("other.dat")) << "Z Struct File   \n";
    ASSERT_TRUE(Start({Path("other.dat")}));
    ASSERT_NE(nullptr, Frame());
    EXPECT_TRUE(Documents().empty());
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ("Cannot read data from file " + Path("other.dat") + ".\rAn error occurred during conversion!",
              MessageTexts().back());
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(CommandLineOpening, AFileOfSeveralStructuresShowsTheirList)
{
    theConf.FileLoadDlg.Sort = 0;
    const std::string cif = Path("three.cif");
    fs::copy_file(Fixture("three.cif"), cif);
    int shown = 0;
    ChooseRows({1}, &shown);
    ASSERT_TRUE(Start({cif}));
    Pump();
    EXPECT_EQ(3, shown);
    ASSERT_EQ(1u, Documents().size());
    EXPECT_STREQ(Path("three-1.pld").c_str(), Documents()[0]->GetPathName());
    Documents()[0]->OnCloseDocument();
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Opening, ChosenStructuresOfAFileOfThreeShareOneContainerUntilTheLastCloses)
{
    const std::string cif = Path("three.cif");
    fs::copy_file(Fixture("three.cif"), cif);

    int shown = 0;
    ChooseRows({0, 2}, &shown);
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(cif.c_str()));
    Pump();
    EXPECT_EQ(3, shown);
    std::vector<CPelorinDoc*> docs = Documents();
    ASSERT_EQ(2u, docs.size());
    EXPECT_STREQ(Path("three-0.pld").c_str(), docs[0]->GetPathName());
    EXPECT_STREQ(Path("three-2.pld").c_str(), docs[1]->GetPathName());
    EXPECT_EQ(0, docs[0]->m_origin.structureIndex);
    EXPECT_EQ(2, docs[1]->m_origin.structureIndex);
    EXPECT_EQ(3, docs[1]->m_origin.structureCount);
    EXPECT_EQ(FormatCif, docs[1]->m_origin.formatCode);
    EXPECT_STREQ("Na Cl", docs[0]->m_structure.biblio.formulaSum);
    EXPECT_STREQ("Cs Cl", docs[1]->m_structure.biblio.formulaSum);
    const CString container = docs[0]->m_origin.containerPath;
    EXPECT_EQ(container, docs[1]->m_origin.containerPath);
    EXPECT_NE(docs[0]->m_origin.recordPath, docs[1]->m_origin.recordPath);
    // One container and a record for each document.
    EXPECT_EQ(3u, TemporaryFiles().size());
    EXPECT_STREQ(cif.c_str(), (*m_app->m_pRecentFileList)[0]);

    // Opened again while unchanged: the same container, no new conversion; Cancel keeps it, since
    // documents use it.
    ChooseRows({});
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(cif.c_str()));
    Pump();
    EXPECT_EQ(3u, TemporaryFiles().size());
    EXPECT_EQ(2u, Documents().size());
    EXPECT_TRUE(fs::exists(container.GetString()));

    // Load Structure on the active document goes back to the list of the same container.
    ASSERT_EQ(docs[1], ActiveDoc());
    ChooseRows({1});
    Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD_STRUCTURE, 0);
    Pump();
    docs = Documents();
    ASSERT_EQ(3u, docs.size());
    EXPECT_STREQ(Path("three-1.pld").c_str(), docs[2]->GetPathName());
    EXPECT_EQ(container, docs[2]->m_origin.containerPath);
    EXPECT_EQ(4u, TemporaryFiles().size());

    // Closing: each document takes its record; the container goes with the last of them.
    docs[0]->OnCloseDocument();
    docs[2]->OnCloseDocument();
    EXPECT_TRUE(fs::exists(container.GetString()));
    EXPECT_EQ(2u, TemporaryFiles().size());
    docs[1]->OnCloseDocument();
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Opening, AFileRewrittenSinceItWasConvertedIsConvertedAgain)
{
    const std::string cif = Path("three.cif");
    fs::copy_file(Fixture("three.cif"), cif);
    ChooseRows({1});
    m_app->OpenDocumentFile(cif.c_str());
    Pump();
    ASSERT_EQ(1u, Documents().size());
    CPelorinDoc* first = Documents()[0];
    const CString container = first->m_origin.containerPath;

    // Rewritten with the same structures: converted anew, and the new container goes with Cancel,
    // since no document uses it; the old one went as outdated.
    fs::last_write_time(cif, fs::last_write_time(cif) + std::chrono::seconds(1));
    ChooseRows({});
    m_app->OpenDocumentFile(cif.c_str());
    Pump();
    EXPECT_FALSE(fs::exists(container.GetString()));
    ASSERT_EQ(1u, TemporaryFiles().size());
    EXPECT_EQ(fs::path(first->m_origin.recordPath.GetString()).filename().string(), TemporaryFiles()[0]);

    // Now the file holds one structure: opened again, it becomes a document of its own at once.
    fs::copy_file(Fixture("structure.cif"), cif, fs::copy_options::overwrite_existing);
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(cif.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_STREQ(Path("three.pld").c_str(), doc->GetPathName());
    EXPECT_EQ(1, doc->m_origin.structureCount);
    EXPECT_EQ(0, doc->m_origin.structureIndex);
    EXPECT_EQ(2u, Documents().size());
    // The new container and two records.
    EXPECT_EQ(3u, TemporaryFiles().size());

    // Load Structure on the first document warns that the file changed and opens it again.
    HeadlessPrompt().Answer({IDOK});
    first->OnLoadStructure();
    Pump();
    ASSERT_EQ(1u, MessageTexts().size());
    EXPECT_EQ("Warning!\rFile " + cif + "\rhas changed since last loading operation!", MessageTexts()[0]);
    EXPECT_EQ(3u, Documents().size());
    // Named apart from the document of the same file that is still open.
    EXPECT_STREQ(Path("three-2.pld").c_str(), Documents()[2]->GetPathName());
    // Load Structure is offered only for a file of several structures.
    struct EnableState : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    } state;
    state.m_nID = ID_FILE_LOAD_STRUCTURE;
    first->OnUpdateLoadStructure(&state);
    EXPECT_EQ(TRUE, state.enabled);
    doc->OnUpdateLoadStructure(&state);
    EXPECT_EQ(FALSE, state.enabled);

    for (CPelorinDoc* open : Documents())
        open->OnCloseDocument();
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(Opening, OneStructureBecomesADocumentNamedAfterItsFile)
{
    // A dot in a folder name is no extension.
    fs::create_directory(m_temp.Path() / "run.2");
    const std::string cif = Path("run.2/structure");
    fs::copy_file(Fixture("structure.cif"), cif + ".cif");
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile((cif + ".cif").c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_STREQ((cif + ".pld").c_str(), doc->GetPathName());
    EXPECT_GT(doc->m_origin.sourceTime, 0);
    EXPECT_EQ(FormatCif, doc->m_origin.formatCode);
    EXPECT_STREQ((cif + ".cif").c_str(), (*m_app->m_pRecentFileList)[0]);
    EXPECT_EQ(2u, TemporaryFiles().size());
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
    EXPECT_TRUE(TemporaryFiles().empty());
}

// Every structure opened from another program's file, a job or a SIF text shows its picture at
// once: built by its Auto-Builder, which the opening switches on, without making the document
// modified; the program's own document keeps the picture it was saved with.
TEST_F(Opening, OpenedStructuresComeWithTheirPictureBuilt)
{
    fs::copy(ImportFixture("job"), m_temp.Path() / "job");
    fs::copy_file(TestData("salt.cif"), Path("salt.cif"));
    fs::copy_file(ImportFixture("salt.sif"), Path("salt.sif"));
    fs::copy_file(TestData("ethanol.xyz"), Path("ethanol.xyz"));
    struct Case {
        std::string file;
        int atoms;  // at least
        int bonds;  // at least
    };
    const Case cases[] = {
        {Path("salt.cif"), 14, 12},  // rock salt: the filled cell, bonded
        {Path("salt.sif"), 8, 12},
        {Path("job/Salt.inp"), 8, 12},
        {Path("ethanol.xyz"), 9, 8},  // a molecule gets its bonds as well
    };
    for (const Case& c : cases) {
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(c.file.c_str()));
        ASSERT_NE(nullptr, doc) << c.file;
        const CStructure& s = doc->m_structure;
        EXPECT_TRUE(s.autoBuild.leading) << c.file;
        EXPECT_GE(s.atoms.CountVisibleAtoms(), c.atoms) << c.file;
        EXPECT_GE(s.bonds.CountVisibleBonds(), c.bonds) << c.file;
        EXPECT_FALSE(doc->IsModified()) << c.file;
        doc->OnCloseDocument();
    }

    // The program's own document is shown as it was saved: two cells across stay two cells.
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file, 2.0f);
    CStructure saved;
    rocksalt::Define(saved, 2.0f);
    auto* own = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(saved.atoms.CountVisibleAtoms(), own->m_structure.atoms.CountVisibleAtoms());
    EXPECT_EQ(0, own->m_structure.autoBuild.leading);
    own->OnCloseDocument();
    EXPECT_TRUE(MessageTexts().empty());
}

// Files of one name in other formats (exports of one structure, say) open as documents named
// apart: their tabs tell them apart, and saving one cannot overwrite another.
TEST_F(Opening, FilesOfOneNameOpenAsDocumentsNamedApart)
{
    fs::copy_file(TestData("salt.cif"), Path("salt.cif"));
    fs::copy_file(ImportFixture("salt.sif"), Path("salt.sif"));
    fs::copy_file(TestData("ethanol.xyz"), Path("salt.xyz"));
    struct Case {
        const char* file;
        const char* title;
    };
    const Case cases[] = {{"salt.cif", "salt.pld"}, {"salt.sif", "salt-2.pld"}, {"salt.xyz", "salt-3.pld"}};
    std::vector<CPelorinDoc*> opened;
    for (const Case& c : cases) {
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(Path(c.file).c_str()));
        ASSERT_NE(nullptr, doc) << c.file;
        EXPECT_STREQ(c.title, doc->GetTitle()) << c.file;
        EXPECT_STREQ(Path(c.title).c_str(), doc->GetPathName()) << c.file;
        opened.push_back(doc);
    }
    for (CPelorinDoc* doc : opened)
        doc->OnCloseDocument();
}

// A protein entry written without SCALE records opens as its bonded chains: two pieces of a chain
// (Asn-Cys-Asn and Met-Cys-Ala of a real entry, in its hexagonal cell) with their peptide links,
// joined by their disulphide. None of these residues has a ring, so the covalent bonds are a tree:
// one piece, one bond fewer than atoms, and no bond between atoms that are not bonded.
TEST_F(Opening, AProteinEntryOpensAsItsBondedChains)
{
    fs::copy_file(TestData("cystine.pdb"), Path("cystine.pdb"));
    struct Site {
        std::string name;
        int residue;
        int segment;  // the pieces end at TER
    };
    std::vector<Site> sites;
    std::ifstream entry(Path("cystine.pdb"));
    int segment = 0;
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with("TER"))
            ++segment;
        if (line.starts_with("ATOM")) {
            std::string name = line.substr(12, 4);
            name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
            sites.push_back({name, std::stoi(line.substr(22, 4)), segment});
        }
    }
    ASSERT_EQ(41u, sites.size());

    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(Path("cystine.pdb").c_str()));
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    ASSERT_EQ(int(sites.size()), s.parms.sites.GetSize());
    // The pieces lie inside the cell: one atom for each site.
    ASSERT_EQ(int(sites.size()), s.atoms.CountVisibleAtoms());
    std::vector<int> root(sites.size());
    for (size_t i = 0; i < root.size(); ++i)
        root[i] = int(i);
    const auto find = [&](int i) {
        while (root[size_t(i)] != i)
            i = root[size_t(i)] = root[size_t(root[size_t(i)])];
        return i;
    };
    const std::set<std::pair<int, int>> bonded = BondedSites(s);
    for (const auto& [p, q] : bonded)
        root[size_t(find(p))] = find(q);
    const auto site = [&](int residue, const char* name) {
        for (size_t i = 0; i < sites.size(); ++i)
            if (sites[i].residue == residue && sites[i].name == name)
                return int(i);
        return -1;
    };
    const auto isBonded = [&](int p, int q) { return bonded.count({std::min(p, q), std::max(p, q)}) > 0; };
    for (size_t i = 0; i + 1 < sites.size(); ++i)
        if (sites[i + 1].segment == sites[i].segment && sites[i + 1].residue == sites[i].residue + 1) {
            EXPECT_TRUE(isBonded(site(sites[i].residue, "C"), site(sites[i + 1].residue, "N")))
                << "peptide link " << sites[i].residue;
            EXPECT_TRUE(isBonded(site(sites[i].residue, "N"), site(sites[i].residue, "CA")));
        }
    EXPECT_TRUE(isBonded(site(10, "SG"), site(81, "SG")));
    EXPECT_EQ(sites.size() - 1, bonded.size());
    for (size_t i = 0; i < sites.size(); ++i)
        EXPECT_EQ(find(0), find(int(i))) << sites[i].name << " " << sites[i].residue;
    doc->OnCloseDocument();
}

// A molecule's file has no cell and gives its coordinates in Angstrom: two water molecules 3
// Angstrom apart along x, y and z, each with a hydrogen 1 Angstrom along x from its oxygen, open as
// six atoms joined by the four O-H bonds.
TEST_F(Opening, AMoleculeWithoutACellKeepsAtomsAWholeAngstromApart)
{
    fs::copy_file(TestData("waters.xyz"), Path("waters.xyz"));
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(Path("waters.xyz").c_str()));
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    ASSERT_EQ(6, s.parms.sites.GetSize());
    EXPECT_EQ(0, s.parms.mixedSites.GetSize());
    EXPECT_EQ(6, s.atoms.CountVisibleAtoms());
    EXPECT_EQ((std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {3, 4}, {3, 5}}), BondedSites(s));
    doc->OnCloseDocument();
}

TEST_F(Opening, TheUsersOwnContainerIsReadInPlaceAndNeverDeleted)
{
    const std::string vsf = Path("three.vsf");
    std::ofstream(vsf).flush();
    ASSERT_EQ(3, convertentry::VezavodFile(FormatCif, FormatContainer, Fixture("three.cif").c_str(), vsf.c_str()));

    ChooseRows({});
    m_app->OpenDocumentFile(vsf.c_str());
    Pump();
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(fs::exists(vsf));
    EXPECT_TRUE(TemporaryFiles().empty());

    ChooseRows({2});
    m_app->OpenDocumentFile(vsf.c_str());
    Pump();
    ASSERT_EQ(1u, Documents().size());
    CPelorinDoc* doc = Documents()[0];
    EXPECT_STREQ(Path("three-2.pld").c_str(), doc->GetPathName());
    EXPECT_EQ(CString(vsf.c_str()), doc->m_origin.containerPath);
    EXPECT_EQ(FormatContainer, doc->m_origin.formatCode);
    doc->OnCloseDocument();
    EXPECT_TRUE(fs::exists(vsf));
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(Opening, TheProgramsOwnDocumentOpensThroughTheFramework)
{
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_STREQ(file.c_str(), doc->GetPathName());
    EXPECT_EQ(FormatPelorinDocument, doc->m_origin.formatCode);
    EXPECT_EQ(1, doc->m_origin.structureCount);
    EXPECT_EQ(0, doc->m_origin.structureIndex);
    EXPECT_EQ(CString(file.c_str()), doc->m_origin.sourcePath);
    doc->OnCloseDocument();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(Opening, FilesThatCannotBeOpenedSayWhy)
{
    std::ofstream(Path("tool.Bat")) << "optimize\n";
    // A structure file of another program is recognised but not read.
    std::ofstream(Path("other.dat")) << "Z Struct File   \n";
    fs::copy_file(ImportFixture("job/missing.inp"), Path("missing.inp"));
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {Path("tool.Bat"), "Cannot open file\r" + Path("tool.Bat") + ".\r(Unknown file format)"},
        {Path("missing.cif"), "Cannot open file\r" + Path("missing.cif")},
        {Path("missing.inp"), "Pelorin Script File " + Path("missing.inp") +
                                  ":\nCannot open referenced configuration file " + Path("salt.cfg") + " !"},
        {Path("other.dat"),
         "Cannot read data from file " + Path("other.dat") + ".\rAn error occurred during conversion!"},
    };
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        EXPECT_EQ(nullptr, m_app->OpenDocumentFile(c.file.c_str())) << c.file;
        Pump();
        ASSERT_FALSE(MessageTexts().empty()) << c.file;
        EXPECT_EQ(c.message, MessageTexts().back()) << c.file;
        EXPECT_TRUE(Documents().empty()) << c.file;
        EXPECT_TRUE(TemporaryFiles().empty()) << c.file;
    }
}

TEST_F(Opening, AJobScriptAndASifTextAreImportedIntoDocumentsOfTheirOwn)
{
    fs::copy(ImportFixture("job"), m_temp.Path() / "job");
    const std::string script = Path("job/Salt.inp");
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(script.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_STREQ(Path("job/Salt.pld").c_str(), doc->GetPathName());
    EXPECT_EQ(FormatEngineScript, doc->m_origin.formatCode);
    EXPECT_EQ(CString(script.c_str()), doc->m_origin.sourcePath);
    EXPECT_EQ(1, doc->m_origin.structureCount);
    EXPECT_EQ(0, doc->m_origin.structureIndex);
    EXPECT_EQ(0, doc->m_origin.sourceTime);
    EXPECT_STREQ(script.c_str(), (*m_app->m_pRecentFileList)[0]);
    EXPECT_EQ(22500, doc->m_structure.symmetry.code);
    EXPECT_EQ(2, doc->m_structure.parms.sites.GetSize());
    EXPECT_EQ(3, doc->m_structure.powder.observedPeaks.GetSize());
    EXPECT_EQ(doc, ActiveDoc());
    EXPECT_FALSE(doc->IsModified());

    const std::string sif = Path("salt.sif");
    fs::copy_file(ImportFixture("salt.sif"), sif);
    auto* imported = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(sif.c_str()));
    ASSERT_NE(nullptr, imported);
    EXPECT_STREQ(Path("salt.pld").c_str(), imported->GetPathName());
    EXPECT_EQ(FormatSifText, imported->m_origin.formatCode);
    EXPECT_EQ(1, imported->m_origin.structureCount);
    const CStructure& salt = imported->m_structure;
    EXPECT_EQ(22500, salt.symmetry.code);
    EXPECT_FLOAT_EQ(5.64f, salt.cell.a);
    EXPECT_FLOAT_EQ(90.0f, salt.cell.beta);
    EXPECT_EQ(2, salt.parms.sites.GetSize());
    EXPECT_EQ(3, salt.powder.dataReflections.GetSize());
    EXPECT_STREQ(sif.c_str(), (*m_app->m_pRecentFileList)[0]);

    // Nothing was made on the side, and closing takes none of the files read.
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(MessageTexts().empty());
    doc->OnCloseDocument();
    imported->OnCloseDocument();
    EXPECT_TRUE(fs::exists(script));
    EXPECT_TRUE(fs::exists(Path("job/Salt.cfg")));
    EXPECT_TRUE(fs::exists(sif));
}

TEST_F(Opening, DiffractionDataAreImportedThroughTheWizardIntoADocumentOfTheirOwn)
{
    struct Case {
        const char* name;
        const char* text;
        int detected, chosen;  // the ambiguous layouts, resolved by the wizard
        int reflections;  // else peaks
        int count;
    };
    const Case cases[] = {
        {"salt.xy", "10.50 120.0\n20.25 500.0\n35.00 80.0\n", 71, 64, 0, 3},
        {"salt.hkl", "1 1 1 40.0\n2 0 0 100.0\n2 2 0 60.0\n3 1 1 20.0\n", 75, 69, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Path(c.name);
        std::ofstream(file) << c.text;
        bool sawCellPage = false;
        // The user goes through the pages, gives the cell a reflection list needs, and
        // finishes without the zero-point step.
        HeadlessDialogs().Add([&](CDialog& d) {
            auto& sheet = dynamic_cast<CDiffImportSheet&>(d);
            ClickButton(sheet, ID_WIZNEXT);
            if (sheet.GetActivePage() == &sheet.m_cell) {
                sawCellPage = true;
                const char* cell[] = {"5.64", "5.64", "5.64", "90", "90", "90"};
                for (int i = 0; i < 6; ++i)
                    TypeText(sheet.m_cell, int(IDC_DIFF_CELL_A) + i, cell[i]);
                ClickButton(sheet, ID_WIZNEXT);
            }
            ClickButton(sheet, ID_WIZNEXT);
            if (sheet.m_select.IsDlgButtonChecked(IDC_DIFF_ZERO_POINT) &&
                sheet.m_select.GetDlgItem(IDC_DIFF_ZERO_POINT)->IsWindowEnabled())
                ClickButton(sheet.m_select, IDC_DIFF_ZERO_POINT);
            ClickButton(sheet, ID_WIZFINISH);
        });
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(file.c_str()));
        ASSERT_NE(nullptr, doc);
        EXPECT_EQ(c.reflections == 1, sawCellPage);
        EXPECT_STREQ((file.substr(0, file.rfind('.')) + ".pld").c_str(), doc->GetPathName());
        EXPECT_EQ(c.detected, doc->m_origin.formatCode);
        EXPECT_EQ(1, doc->m_origin.structureCount);
        EXPECT_STREQ(file.c_str(), (*m_app->m_pRecentFileList)[0]);
        const CStructure& s = doc->m_structure;
        EXPECT_EQ(c.count, c.reflections ? s.powder.dataReflections.GetSize() : s.powder.observedPeaks.GetSize());
        EXPECT_EQ(c.reflections, s.diff42.dataKind);
        EXPECT_EQ(c.chosen, s.powder.dataFormat);
        // A peak list leaves the cell empty, which becomes the unit box; a list of reflections
        // takes the cell given.
        EXPECT_FLOAT_EQ(c.reflections ? 5.64f : 1.0f, s.cell.a);
        EXPECT_FLOAT_EQ(90.0f, s.cell.gamma);
        EXPECT_EQ(doc, ActiveDoc());
        EXPECT_TRUE(TemporaryFiles().empty());
        doc->OnCloseDocument();
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_TRUE(MessageTexts().empty());

    // Cancel leaves no document and says nothing.
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(Path("salt.xy").c_str()));
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(0u, HeadlessDialogs().PendingScripts());
}

TEST_F(Opening, ACifOfBothKindsAsksWhichReadingIsMeant)
{
    const std::string cif = Path("both.cif");
    fs::copy_file(Fixture("both.cif"), cif);
    HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(cif.c_str()));
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_TRUE(MessageTexts().empty());

    // The structure reading goes on through conversion.
    HeadlessDialogs().Add(IDD_FILE_CHOOSE_FORMAT, [](CDialog& d) { ClickButton(d, IDOK); });
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(cif.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(FormatCifBoth, doc->m_origin.formatCode);
    EXPECT_STREQ(Path("both.pld").c_str(), doc->GetPathName());
}

TEST_F(Opening, TheListOfSixtyStructuresPrintsOnItsPagesAndCancelDropsTheContainer)
{
    // Sixty copies of the first structure of the file of three, each block named apart.
    std::ifstream three(Fixture("three.cif"));
    std::string block, line;
    std::getline(three, line);
    while (std::getline(three, line) && line.rfind("data_", 0) != 0)
        block += line + "\n";
    const std::string cif = Path("sixty.cif");
    {
        std::ofstream out(cif);
        for (int i = 0; i < 60; ++i)
            out << "data_s" << i << "\n" << block;
    }
    const std::string pdf = Path("sixty.pdf");
    int rowsPerPage = 0, shown = 0;
    HeadlessDialogs().Add(IDD_FILE_LOAD, [&](CDialog& d) {
        shown = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST))->GetItemCount();
        ClickButton(d, IDC_LOAD_PRINT);
        rowsPerPage = static_cast<CFileLoadDlg&>(d).m_rowsPerPage;
        ClickButton(d, IDCANCEL);
    });
    HeadlessDialogs().Add([&](CDialog& print) {
        TypeText(print, edt4, pdf.c_str());
        ClickButton(print, IDOK);
    });
    m_app->OpenDocumentFile(cif.c_str());
    Pump();
    EXPECT_EQ(60, shown);
    ASSERT_GT(rowsPerPage, 0);
    ASSERT_LT(rowsPerPage, 60);
    EXPECT_EQ((60 - 1) / rowsPerPage + 1, CountPdfPages(pdf));
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
