#include "pelorindoc.h"

#include "backup.h"
#include "document/files/documenthead.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/view.h"
#include "vezavod/convert.h"

#include <cstring>

namespace {

constexpr UINT IDS_LOADING_DATA = 602;  // "%s :  Loading data from file..."
constexpr UINT IDS_INITIALIZING = 603;  // "%s :  Initializing..."

// Origins whose files are the user's own or none at all.
constexpr int FormatNewDocument = -1;
constexpr int FormatDocument = 33;
constexpr int FormatJobScript = 34;

constexpr const char* StructureViewClass = "CVistrelView";

LRESULT SendToMainWindow(UINT message, WPARAM wParam, CDocument* document)
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->SendMessage(message, wParam, reinterpret_cast<LPARAM>(document)) : 0;
}

}  // namespace

void CPelorinDoc::ShowStatusText(const CString& text)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(text);
}

void CPelorinDoc::ShowStatus(UINT formatId, const CString& path)
{
    CString format;
    format.LoadString(formatId);
    CString text;
    text.Format(format, path.GetString());
    ShowStatusText(text);
}

namespace {

constexpr UINT ID_EDIT_SPACE_GROUP = 32778;

}  // namespace

IMPLEMENT_DYNCREATE(CPelorinDoc, CDocument)

BEGIN_MESSAGE_MAP(CPelorinDoc, CDocument)
ON_COMMAND(ID_FILE_LOAD_STRUCTURE, &CPelorinDoc::OnLoadStructure)
ON_UPDATE_COMMAND_UI(ID_FILE_LOAD_STRUCTURE, &CPelorinDoc::OnUpdateLoadStructure)
ON_COMMAND(ID_EDIT_UNDO, &CPelorinDoc::OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CPelorinDoc::OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, &CPelorinDoc::OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CPelorinDoc::OnUpdateEditRedo)
ON_COMMAND(ID_ORIENTATION, &CPelorinDoc::OnOrientation)
ON_COMMAND(ID_RESET_ORIENTATION, &CPelorinDoc::OnResetOrientation)
ON_COMMAND(ID_CENTER_OF_ROTATION, &CPelorinDoc::OnCenterOfRotation)
ON_COMMAND(ID_CENTER_OF_ROTATION_NOW, &CPelorinDoc::OnCenterOfRotationNow)
ON_COMMAND(ID_ROTATE_STRUCTURE, &CPelorinDoc::OnRotateStructure)
ON_COMMAND(ID_SHIFT_STRUCTURE, &CPelorinDoc::OnShiftStructure)
ON_COMMAND_RANGE(ID_PICTURE_WIRE_MODEL, ID_PICTURE_WIRE_MODEL, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_WIRE_MODEL, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_BALL_AND_STICK, ID_PICTURE_BALL_AND_STICK, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_BALL_AND_STICK, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_SPACE_FILLING, ID_PICTURE_SPACE_FILLING, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_SPACE_FILLING, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_PERSPECTIVE, ID_PICTURE_PERSPECTIVE, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_DEPTH_CUEING, ID_PICTURE_DEPTH_CUEING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_LIGHTING, ID_PICTURE_LIGHTING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_STEREO, ID_PICTURE_STEREO, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_ELLIPSOIDS, ID_PICTURE_ELLIPSOIDS, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_RENDERING, ID_PICTURE_RENDERING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_AXES, ID_PICTURE_AXES, &CPelorinDoc::OnDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_PERSPECTIVE, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_DEPTH_CUEING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_LIGHTING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_STEREO, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_ELLIPSOIDS, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_RENDERING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_AXES, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_COMMAND(ID_COORDINATE_SYSTEM, &CPelorinDoc::OnCoordinateSystem)
ON_COMMAND(ID_LEGEND, &CPelorinDoc::OnLegend)
ON_COMMAND(ID_REPRESENTATION, &CPelorinDoc::OnRepresentation)
ON_UPDATE_COMMAND_UI(ID_LEGEND, &CPelorinDoc::OnUpdateLegend)
ON_COMMAND(ID_EDIT_SPACE_GROUP, &CPelorinDoc::OnEditSpaceGroup)
END_MESSAGE_MAP()

CPelorinDoc::CPelorinDoc()
{
    m_structure.document = this;
}

CPelorinDoc::CPelorinDoc(const DocumentOrigin& origin) : m_temporary(1), m_origin(origin)
{
    m_structure.document = this;
    m_structure.Clear();
}

CPelorinDoc::~CPelorinDoc() = default;

void CPelorinDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteDocumentHead(ar);
        m_structure.StoreToArchive(ar);
        return;
    }
    const CString path = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    if (!ReadDocumentHead(ar))
        AfxThrowArchiveException(CArchiveException::badSchema, path);
    // A structure read from a temporary record is shown under the name it is opened as.
    const CString shown = GetPathName().IsEmpty() ? path : GetPathName();
    ShowStatus(IDS_LOADING_DATA, shown);
    m_structure.LoadFromArchive(ar);
    ShowStatus(IDS_INITIALIZING, shown);
    m_structure.UpdateFromParameters();
}

void CPelorinDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    const CString oldTitle = GetTitle();
    CDocument::SetPathName(lpszPathName, bAddToMRU);
    if (!oldTitle.IsEmpty() && oldTitle.CompareNoCase(GetTitle()) != 0)
        SendToMainWindow(WM_DOCUMENTNOTIFY, DOCUMENTNOTIFY_RENAMED, this);
}

void CPelorinDoc::DeleteContents()
{
    m_structure.Clear();
}

BOOL CPelorinDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (theConf.Application.FileNewType != 0) {
        BOOL built = FALSE;
        if (!BuildFromChosenMolecule(built))
            return FALSE;
        if (built)
            return TRUE;
    } else {
        const float edges[3] = {1.0f, 1.0f, 1.0f};
        m_structure.PlaceMoleculeInBoxCell(edges);
    }
    if (!m_structure.UpdateFromParameters())
        return FALSE;
    if (theConf.Application.LaunchStructureSolutionWizard != 0) {
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_SCHEDULEWIZARD, 0, 0);
    }
    return TRUE;
}

bool CPelorinDoc::ContainerSharedWithOtherDocument() const
{
    CDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return false;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
        const auto* other = dynamic_cast<const CPelorinDoc*>(docTemplate->GetNextDoc(pos));
        if (other && other != this && other->m_origin.containerPath == m_origin.containerPath)
            return true;
    }
    return false;
}

void CPelorinDoc::DeleteTemporaryFiles() const
{
    const int format = m_origin.formatCode;
    if (format == FormatDocument || format == FormatJobScript || format == FormatNewDocument)
        return;
    if (!m_origin.recordPath.IsEmpty())
        DeleteFile(m_origin.recordPath);
    if (format != FormatContainer && !m_origin.containerPath.IsEmpty() && !ContainerSharedWithOtherDocument())
        DeleteFile(m_origin.containerPath);
}

void CPelorinDoc::OnCloseDocument()
{
    DeleteTemporaryFiles();
    if (!m_autoSavePath.IsEmpty()) {
        DeleteFile(m_autoSavePath);
        AfxGetApp()->WriteProfileString("AutoSaveFiles", m_autoSavePath, nullptr);
    }
    SendToMainWindow(WM_DOCUMENTCLOSING, 0, this);
    CDocument::OnCloseDocument();
}

void CPelorinDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (const auto* archiveError = dynamic_cast<const CArchiveException*>(e)) {
        const char* cause = "{other}";
        switch (archiveError->m_cause) {
        case CArchiveException::endOfFile:
            cause = "endOfFile";
            break;
        case CArchiveException::badIndex:
            cause = "badIndex";
            break;
        case CArchiveException::badClass:
            cause = "badClass";
            break;
        case CArchiveException::badSchema:
            cause = "badSchema";
            break;
        default:
            break;
        }
        CString text;
        text.Format("CPelorinDoc::ReportSaveLoadException() called:\nFile: %s\nCause: CArchiveException::%s",
                    lpszPathName ? lpszPathName : "", cause);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

CView* CPelorinDoc::GetStructureView() const
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (std::strcmp(view->GetRuntimeClass()->m_lpszClassName, StructureViewClass) == 0)
            return view;
    }
    return nullptr;
}
