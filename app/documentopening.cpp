// CPelorinApp's opening of files: the classification, the conversion of foreign structure files
// into temporary containers, and the documents made from the structures of a container.
#include "pelorinapp.h"

#include "document/files/containerreader.h"
#include "document/files/filechooseformatdlg.h"
#include "document/files/fileloaddlg.h"
#include "document/files/filekind.h"
#include "document/pelorindoc.h"
#include "model/base/programmessages.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/os/system.h"
#include "platform/ui/cursor.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

namespace {

bool IsDiffractionFormat(int code)
{
    return (code >= FormatDiffractionFirst && code <= 76) || (code >= 80 && code <= 82);
}

LONGLONG LastWriteTime(const char* path)
{
    FileInfo info;
    return GetFileInfo(path, info) ? info.lastWriteTime : 0;
}

CString TemporaryFolder()
{
    char folder[MAX_PATH] = "";
    return GetTempPath(sizeof folder, folder) < sizeof folder ? CString(folder) : CString();
}

// The source path without the extension of the file's own name; a '.' in a folder name is kept.
CString WithoutExtension(const CString& path)
{
    const int dot = FileExtensionDot(path);
    return dot >= 0 ? path.Left(dot) : path;
}

// The first document of any template that the test accepts.
template <class Test>
CPelorinDoc* FindDocument(const CWinApp& app, Test test)
{
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos;) {
            auto* doc = dynamic_cast<CPelorinDoc*>(docTemplate->GetNextDoc(docPos));
            if (doc && test(*doc))
                return doc;
        }
    }
    return nullptr;
}

// The first document whose origin's path (the source or the container) is the path given,
// compared case-sensitively.
CPelorinDoc* FindDocumentOf(const CWinApp& app, CString DocumentOrigin::*field, const CString& path)
{
    return FindDocument(app, [&](const CPelorinDoc& doc) { return doc.m_origin.*field == path; });
}

// The name of a document opened from another program's file: the file's name with ".pld", or,
// while an open document has that name already (salt.pdb opened after salt.cif), the first free
// of "salt-2.pld", "salt-3.pld"..., so that their tabs and their saves stay apart.
CString FreeDocumentName(const CWinApp& app, const CString& stem)
{
    CString name = stem + ".pld";
    for (int n = 2; FindDocument(app, [&](const CPelorinDoc& doc) { return doc.GetPathName() == name; }); ++n)
        name.Format("%s-%d.pld", stem.GetString(), n);
    return name;
}

// A temporary container that no document came to use is deleted; the user's own never is.
void ReleaseUnusedContainer(const CWinApp& app, const DocumentOrigin& origin)
{
    if (origin.formatCode != FormatContainer && !origin.containerPath.IsEmpty() &&
        !FindDocumentOf(app, &DocumentOrigin::containerPath, origin.containerPath))
        DeleteFile(origin.containerPath);
}

// The container of a document made from the same file, when the file is unchanged since and the
// container still holds what it held; empty otherwise, with an outdated container deleted.
CString ReusableContainer(const CWinApp& app, const CString& source)
{
    const CPelorinDoc* doc = FindDocumentOf(app, &DocumentOrigin::sourcePath, source);
    if (!doc || doc->m_origin.containerPath.IsEmpty())
        return CString();
    const DocumentOrigin& earlier = doc->m_origin;
    if (LastWriteTime(source) == earlier.sourceTime &&
        convertentry::GetStructureCount(earlier.containerPath) == earlier.structureCount)
        return earlier.containerPath;
    if (earlier.formatCode != FormatContainer)
        DeleteFile(earlier.containerPath);
    return CString();
}

// Converts the source into a new temporary container: its path, or empty after the message.
CString ConvertIntoContainer(const CString& source, int code)
{
    char container[MAX_PATH];
    if (!CreateTempStructureFile(TemporaryFolder(), container)) {
        AfxMessageBox(FormatMessageText(IDS_CONVERSION_FAILED, source.GetString()), MB_ICONEXCLAMATION);
        return CString();
    }
    // The conversion runs in this process and has written and closed the container when it returns.
    const int result = convertentry::VezavodFile(code, FormatContainer, source, container);
    if (result < 1) {
        AfxMessageBox(FormatMessageText(result < 0 ? IDS_CONVERSION_FAILED : IDS_NO_STRUCTURES, source.GetString()),
                      MB_ICONEXCLAMATION);
        DeleteFile(container);
        return CString();
    }
    return container;
}

}  // namespace

CDocument* CPelorinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    DocumentOrigin origin;
    const CString path = lpszFileName ? lpszFileName : "";
    const int kind = DetectFileKind(path);
    if (kind == FileKindNotRecognised) {
        AfxMessageBox(FormatMessageText(IDS_FILE_UNKNOWN_FORMAT, path.GetString()), MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (kind == FileKindUnreadable || kind == ConvertCannotOpen) {
        AfxMessageBox(FormatMessageText(IDS_FILE_CANNOT_OPEN, path.GetString()), MB_ICONEXCLAMATION);
        return nullptr;
    }
    origin.sourcePath = path;
    origin.formatCode = kind;
    int code = kind;
    if (kind == FormatCifBoth) {
        code = ChooseCifReading(path);
        if (code < 0)
            return nullptr;
    }

    if (code == FormatPelorinDocument) {
        auto* doc = dynamic_cast<CPelorinDoc*>(CWinApp::OpenDocumentFile(path));
        if (doc) {
            origin.structureCount = 1;
            origin.structureIndex = 0;
            doc->m_origin = origin;
        }
        return doc;
    }
    if (code == FormatEngineScript || code == FormatSifText || IsDiffractionFormat(code))
        return ImportIntoNewDocument(origin, code);

    if (code == FormatContainer) {
        origin.containerPath = path;
    } else {
        origin.containerPath = ReusableContainer(*this, path);
        if (origin.containerPath.IsEmpty())
            origin.containerPath = ConvertIntoContainer(path, code);
        if (origin.containerPath.IsEmpty())
            return nullptr;
    }
    origin.structureCount = convertentry::GetStructureCount(origin.containerPath);
    origin.sourceTime = LastWriteTime(path);

    if (origin.structureCount < 2) {
        CPelorinDoc* doc = OpenStructureOfContainer(origin, 0, FreeDocumentName(*this, WithoutExtension(path)));
        if (!doc) {
            ReleaseUnusedContainer(*this, origin);
            return nullptr;
        }
        AddToRecentFileList(path);
        return doc;
    }
    if (!m_pMainWnd)
        return nullptr;
    auto* list = new DocumentOrigin(origin);
    if (!m_pMainWnd->PostMessage(WM_OPENSTRUCTURELIST, 0, reinterpret_cast<LPARAM>(list)))
        delete list;
    return nullptr;
}

BOOL CPelorinApp::OpenStructuresOfFile(const DocumentOrigin& origin)
{
    AddToRecentFileList(origin.sourcePath);
    CFileLoadDlg dialog;
    dialog.m_source = origin.sourcePath;
    dialog.m_structureCount = origin.structureCount;
    dialog.m_readStructure = ReadContainerInSequence(origin.containerPath);
    const bool chosen = dialog.DoModal() == IDOK;
    if (chosen) {
        const CString name = WithoutExtension(origin.sourcePath);
        for (int index : dialog.m_selection) {
            CString indexed;
            indexed.Format("%s-%d.pld", name.GetString(), index);
            OpenStructureOfContainer(origin, index, indexed);
        }
    }
    // Also when nothing was chosen or nothing opened.
    ReleaseUnusedContainer(*this, origin);
    return chosen;
}

CPelorinDoc* CPelorinApp::CreateDocumentInFrame(CFrameWnd*& frame)
{
    frame = nullptr;
    POSITION pos = GetFirstDocTemplatePosition();
    CDocTemplate* docTemplate = pos ? GetNextDocTemplate(pos) : nullptr;
    CDocument* document = docTemplate ? docTemplate->CreateNewDocument() : nullptr;
    auto* doc = dynamic_cast<CPelorinDoc*>(document);
    if (!doc) {
        delete document;
        return nullptr;
    }
    // The document must outlive a frame that fails half-way.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    frame = docTemplate->CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    return doc;
}

CPelorinDoc* CPelorinApp::ImportIntoNewDocument(DocumentOrigin origin, int code)
{
    CFrameWnd* frame = nullptr;
    CPelorinDoc* doc = CreateDocumentInFrame(frame);
    if (!doc)
        return nullptr;
    const CString path = origin.sourcePath;
    BOOL imported = FALSE;
    if (code == FormatEngineScript)
        imported = doc->ImportJobScript(path);
    else if (code == FormatSifText)
        imported = doc->ImportSifFile(path);
    else
        imported = doc->ImportDiffractionData(path, code);
    if (!imported) {
        DiscardDocumentInFrame(frame, doc);
        return nullptr;
    }
    if (!IsDiffractionFormat(code))
        doc->BuildOpenedStructure();
    doc->SetPathName(FreeDocumentName(*this, WithoutExtension(path)), FALSE);
    doc->GetDocTemplate()->InitialUpdateFrame(frame, doc, TRUE);
    AddToRecentFileList(path);
    origin.structureCount = 1;
    origin.structureIndex = 0;
    doc->m_origin = origin;
    return doc;
}

void CPelorinApp::DiscardDocumentInFrame(CFrameWnd* frame, CPelorinDoc* doc)
{
    // The frame takes the document with it when the document has a view in it.
    const bool hasViews = doc->GetFirstViewPosition() != nullptr;
    frame->DestroyWindow();
    if (!hasViews)
        delete doc;
}

CPelorinDoc* CPelorinApp::OpenStructureOfContainer(DocumentOrigin origin, int index, const CString& name)
{
    char record[MAX_PATH];
    if (!CreateTempStructureFile(TemporaryFolder(), record))
        return nullptr;
    convertentry::ExtractStructure(index, origin.containerPath, record);
    origin.recordPath = record;
    origin.structureIndex = index;
    CFrameWnd* frame = nullptr;
    CPelorinDoc* doc = CreateDocumentInFrame(frame);
    BOOL opened = FALSE;
    if (doc) {
        CWaitCursor wait;
        doc->SetPathName(name, FALSE);
        opened = doc->OnOpenDocument(record);
    }
    if (!opened) {
        if (frame)
            DiscardDocumentInFrame(frame, doc);
        DeleteFile(record);
        return nullptr;
    }
    // A container of the program's own keeps the picture it holds.
    if (origin.formatCode != FormatContainer || doc->m_structure.atoms.CountVisibleAtoms() == 0)
        doc->BuildOpenedStructure();
    doc->GetDocTemplate()->InitialUpdateFrame(frame, doc, TRUE);
    doc->m_origin = origin;
    return doc;
}
