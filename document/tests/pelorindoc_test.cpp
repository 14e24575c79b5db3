/*
 * Follows a document from opening to closing: loading and saving a file, reporting failures,
 * starting new, being renamed and removing its temporary files. Most documents come from the
 * application or the template, while a few are built directly where neither frame nor view is
 * needed. What a document tells the user or the program is read back from the prompt's messages,
 * the main frame's received messages and the message queue. These records are shared within a
 * test, so they are emptied where a later check must count just what its own step caused.
 */
#include "documentfixture.h"
#include "rocksalt.h"

#include "model/base/conf.h"
#include "platform/core/exceptions.h"
#include "platform/os/system.h"
#include "platform/ui/frame.h"

#include <fstream>
#include <iterator>

using namespace documenttest;

namespace {

// Reads in binary so that the comparison sees the bytes as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a document looks for it.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A view that stands for the structure picture, found by its class name.
class CVistrelView : public CView {
    // Lets the view be created from its RUNTIME_CLASS, as the last test asks CreatePaneView to do.
    DECLARE_DYNCREATE(CVistrelView)
public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(CVistrelView, CView)

}  // namespace

TEST_F(DocumentTest, OpensASavedStructureAndSavesItAgainByteForByte)
{
    const std::string file = Path("salt.pld");
    rocksalt::WriteDocument(file);
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(file.c_str()));
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(2, doc->m_structure.parms.sites.GetSize());
    EXPECT_FLOAT_EQ(5.64f, doc->m_structure.cell.a);
    EXPECT_GT(doc->m_structure.atoms.CountVisibleAtoms(), 8);
    // The last step of loading stays in the status bar.
    EXPECT_STREQ((file + " :  Initializing...").c_str(), m_frame->MessageText());

    // Compares with the structure as defined in memory, so a value lost or changed on its way
    // through the file shows up.
    CStructure original;
    rocksalt::Define(original, 1.0f);
    EXPECT_EQ(rocksalt::Records(original), rocksalt::Records(doc->m_structure));

    const std::string copy = Path("copy.pld");
    ASSERT_TRUE(doc->OnSaveDocument(copy.c_str()));
    EXPECT_EQ(FileBytes(file), FileBytes(copy));

    // Read from a temporary record, a document already named shows its name, not the record's.
    auto* named = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, named);
    // Names the document without opening such a file; FALSE keeps the name out of the recent file
    // list.
    named->SetPathName(Path("quartz.pld").c_str(), FALSE);
    ASSERT_TRUE(named->OnOpenDocument(copy.c_str()));
    EXPECT_STREQ((Path("quartz.pld") + " :  Initializing...").c_str(), m_frame->MessageText());
}

TEST_F(DocumentTest, AFileWhoseHeadIsNotAcceptedFailsToOpenAndStaysAsItWas)
{
    const std::string file = Path("other.pld");
    rocksalt::WriteDocument(file);
    std::string bytes = FileBytes(file);
    // One changed byte in the head is enough for the file to be refused, with badSchema as the
    // reported cause.
    bytes[8] = 0x00;
    std::ofstream(file, std::ios::binary) << bytes;

    EXPECT_EQ(nullptr, m_app->OpenDocumentFile(file.c_str()));
    // The document made for the attempt must be gone again, not left open and empty.
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    EXPECT_STREQ(
        ("CPelorinDoc::ReportSaveLoadException() called:\nFile: " + file + "\nCause: CArchiveException::badSchema")
            .c_str(),
        HeadlessPrompt().Messages()[0].text);
    EXPECT_EQ(bytes, FileBytes(file));
}

TEST_F(DocumentTest, ReportSaveLoadExceptionNamesTheArchiveCause)
{
    struct Case {
        int cause;
        const char* name;
    };
    // The first four causes are reported by name; readOnly stands for a cause without one, which
    // comes out as {other}.
    const Case cases[] = {
        {CArchiveException::endOfFile, "endOfFile"}, {CArchiveException::badIndex, "badIndex"},
        {CArchiveException::badClass, "badClass"},   {CArchiveException::badSchema, "badSchema"},
        {CArchiveException::readOnly, "{other}"},
    };
    CPelorinDoc doc;
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        CArchiveException error(c.cause, "a.pld");
        doc.ReportSaveLoadException("a.pld", &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        // The document's own message with the cause comes first and the framework's report after
        // it, hence at least two.
        ASSERT_GE(HeadlessPrompt().Messages().size(), 2u) << c.name;
        EXPECT_STREQ((std::string("CPelorinDoc::ReportSaveLoadException() called:\nFile: a.pld\nCause: "
                                  "CArchiveException::") +
                      c.name)
                         .c_str(),
                     HeadlessPrompt().Messages()[0].text);
        // 0xF0 keeps the icon bits of the message type, so the buttons do not affect the
        // comparison.
        EXPECT_EQ(UINT(MB_ICONEXCLAMATION), HeadlessPrompt().Messages()[0].type & 0xF0);
    }
    // Other exceptions get the framework's report alone.
    HeadlessPrompt().Clear();
    CFileException missing(CFileException::fileNotFound, -1, "a.pld");
    doc.ReportSaveLoadException("a.pld", &missing, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
}

TEST_F(DocumentTest, ANewDocumentIsAUnitCubeAndSchedulesTheWizardWhenAsked)
{
    for (const int launch : {0, 1}) {
        m_frame->m_received.clear();
        theConf.Application.FileNewType = 0;
        theConf.Application.LaunchStructureSolutionWizard = launch;
        auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        const CCell& cell = doc->m_structure.cell;
        EXPECT_FLOAT_EQ(1.0f, cell.a);
        EXPECT_FLOAT_EQ(1.0f, cell.b);
        EXPECT_FLOAT_EQ(1.0f, cell.c);
        EXPECT_FLOAT_EQ(90.0f, cell.alpha);
        EXPECT_FLOAT_EQ(90.0f, cell.beta);
        EXPECT_FLOAT_EQ(90.0f, cell.gamma);
        // The wizard message is posted, so it waits in the queue. Draining the queue with
        // PM_REMOVE counts it and leaves nothing over for the next round; launch, 0 or 1, doubles
        // as the expected count.
        MSG msg;
        int scheduled = 0;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            scheduled += msg.message == WM_SCHEDULEWIZARD && msg.hwnd == m_frame;
        EXPECT_EQ(launch, scheduled);
    }
}

TEST_F(DocumentTest, ARenamedDocumentTellsTheMainFrameOnlyWhenItHadATitle)
{
    CPelorinDoc doc;
    // There is no title before this call, so no note is sent. The second path differs in case
    // alone and counts as the same name; the third is a real change and sends one note carrying
    // the document's address.
    doc.SetPathName(Path("first.pld").c_str(), FALSE);
    EXPECT_TRUE(ReceivedOf(WM_DOCUMENTNOTIFY).empty());
    doc.SetPathName(Path("FIRST.PLD").c_str(), FALSE);
    EXPECT_TRUE(ReceivedOf(WM_DOCUMENTNOTIFY).empty());
    doc.SetPathName(Path("second.pld").c_str(), FALSE);
    const auto notes = ReceivedOf(WM_DOCUMENTNOTIFY);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(DOCUMENTNOTIFY_RENAMED, notes[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&doc), notes[0].lParam);
}

TEST_F(DocumentTest, ClosingDeletesTheTemporaryFilesOfItsOrigin)
{
    struct Case {
        int format;
        bool recordDeleted;
        bool containerDeleted;
    };
    // Format 5 gives up both files and 32 the record alone, while 33, 34 and -1 keep both.
    const Case cases[] = {
        {33, false, false}, {34, false, false}, {-1, false, false}, {5, true, true}, {32, true, false},
    };
    for (const Case& c : cases) {
        const std::string record = Path("~VS0001.VSF");
        const std::string container = Path("~VS0002.VSF");
        // Made afresh in each round, since an earlier round may have deleted them.
        Touch(record);
        Touch(container);
        auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        doc->m_origin.formatCode = c.format;
        doc->m_origin.recordPath = record.c_str();
        doc->m_origin.containerPath = container.c_str();
        m_frame->m_received.clear();
        // Closing also deletes the document object, so doc must not be used after this line.
        doc->OnCloseDocument();
        EXPECT_EQ(c.recordDeleted, !Exists(record)) << c.format;
        EXPECT_EQ(c.containerDeleted, !Exists(container)) << c.format;
        EXPECT_EQ(1u, ReceivedOf(WM_DOCUMENTCLOSING).size());
    }
}

TEST_F(DocumentTest, ASharedContainerIsKeptForItsLastDocument)
{
    const std::string container = Path("~VS0003.VSF");
    Touch(container);
    CPelorinDoc* docs[2] = {};
    for (CPelorinDoc*& doc : docs) {
        doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        doc->m_origin.formatCode = 5;
        // The same path in both documents is what makes the container shared.
        doc->m_origin.containerPath = container.c_str();
    }
    // The second document still names the container, so the first close has to leave it; the
    // second close finds no other user and deletes it.
    docs[0]->OnCloseDocument();
    EXPECT_TRUE(Exists(container));
    docs[1]->OnCloseDocument();
    EXPECT_FALSE(Exists(container));
}

TEST_F(DocumentTest, ClosingRemovesTheAutoSaveFileAndItsEntry)
{
    const std::string autoSave = Path("~VS0004.TMP");
    Touch(autoSave);
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    doc->m_autoSavePath = autoSave.c_str();
    // The path is the entry's name and the text its value, so the entry to remove is the one named
    // after this document's file. The other entry has to survive.
    m_app->WriteProfileString("AutoSaveFiles", autoSave.c_str(), "Pelorin1");
    m_app->WriteProfileString("AutoSaveFiles", "/other/file", "Pelorin2");
    doc->OnCloseDocument();
    EXPECT_FALSE(Exists(autoSave));
    const auto entries = m_app->EnumProfileValues("AutoSaveFiles");
    ASSERT_EQ(1u, entries.size());
    EXPECT_STREQ("/other/file", entries[0].name);
}

TEST_F(DocumentTest, ATemporaryDocumentCopiesItsOriginAndStartsEmpty)
{
    DocumentOrigin origin;
    origin.sourcePath = "/data/many.cif";
    origin.containerPath = "/tmp/~VS0005.VSF";
    origin.recordPath = "/tmp/~VS0006.VSF";
    // Larger than 32 bits can hold (at most 4294967295), so a time cut short in copying would
    // show.
    origin.sourceTime = 1234567890123LL;
    origin.formatCode = 7;
    origin.structureCount = 4;
    origin.structureIndex = 2;
    // Built from the origin alone, without template or view. The default constructor, checked at
    // the end, leaves the temporary mark at 0.
    const CPelorinDoc doc(origin);
    EXPECT_EQ(1, doc.m_temporary);
    EXPECT_STREQ("/data/many.cif", doc.m_origin.sourcePath);
    EXPECT_STREQ("/tmp/~VS0005.VSF", doc.m_origin.containerPath);
    EXPECT_STREQ("/tmp/~VS0006.VSF", doc.m_origin.recordPath);
    EXPECT_EQ(1234567890123LL, doc.m_origin.sourceTime);
    EXPECT_EQ(7, doc.m_origin.formatCode);
    EXPECT_EQ(4, doc.m_origin.structureCount);
    EXPECT_EQ(2, doc.m_origin.structureIndex);
    EXPECT_EQ(0, doc.m_structure.parms.sites.GetSize());
    EXPECT_EQ(0, CPelorinDoc().m_temporary);
}

TEST_F(DocumentTest, TheStructureViewIsFoundByItsClass)
{
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    // The view that came with the template is of another class, so at first there is nothing to
    // find.
    EXPECT_EQ(nullptr, doc->GetStructureView());
    CFrameWnd* frame = m_frame->MDIGetActive();
    ASSERT_NE(nullptr, frame);
    CCreateContext context;
    // The new view joins the document through this context; without it the view would belong to no
    // document and could not be found from doc.
    context.m_pCurrentDoc = doc;
    CWnd* picture = CreatePaneView(RUNTIME_CLASS(CVistrelView), &context, frame, CRect(0, 0, 50, 50), 2);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(picture, doc->GetStructureView());
}
