// The structure view's tools beside the picture: measuring distances, angles and torsion angles
// between picked atoms, and the information on a picked object.
#include "vistrelview.h"

#include "document/pelorindoc.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/msgqueue.h"

#include <algorithm>

namespace {

// Undo action codes: a value added (distance, angle, torsion) and values deleted.
constexpr int UndoAddDistance = 113;
constexpr int UndoDeleteDistances = 116;
// The hint that makes the lists and the data sheet take the reported values again.
constexpr LPARAM HintReportedValues = 0x10000;

// WM_MEASUREDLGNOTIFY's wParam.
constexpr WPARAM MeasureToolClosing = 0;
constexpr WPARAM MeasureToolDelete = 1;

}  // namespace

void CVistrelView::CloseTools()
{
    if (m_measureTool && IsWindow(m_measureTool.get()))
        m_measureTool->DestroyWindow();
    m_measureKind = 0;
    if (m_objectInfoTool && IsWindow(m_objectInfoTool.get()))
        m_objectInfoTool->DestroyWindow();
}

void CVistrelView::OnToolObjectInfo()
{
    if (ObjectInfoToolOpen()) {
        m_objectInfoTool->DestroyWindow();
        return;
    }
    CancelModes();
    if (Structure()->selection.GetCount() != 1)
        EraseSelection();
    // A tool's object serves one opening: its list keeps the rows and columns of a former window.
    m_objectInfoTool = std::make_unique<CObjectInfoDlg>(Structure(), this);
    if (m_objectInfoTool->Open())
        PostMessage(WM_COMMAND, ID_SHOW_OBJECT_INFO);
}

void CVistrelView::OnUpdateToolObjectInfo(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ObjectInfoToolOpen());
}

void CVistrelView::OnToolMeasure(UINT nID)
{
    const int kind = int(nID - ID_TOOL_MEASURE_DISTANCES) + 1;
    const bool sameKindOpen = MeasureToolOpen() && m_measureKind == kind;
    CancelModes();
    if (sameKindOpen)
        return;
    EraseSelection();
    if (m_measureTool && IsWindow(m_measureTool.get()))
        m_measureTool->DestroyWindow();
    m_measureTool = std::make_unique<CMeasureDlg>(Structure(), this);
    if (m_measureTool->Open(kind))
        m_measureKind = kind;
}

void CVistrelView::OnUpdateToolMeasure(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    const int kind = int(pCmdUI->m_nID - ID_TOOL_MEASURE_DISTANCES) + 1;
    INT_PTR reported = 0;
    if (s)
        reported = kind == MeasureDistances ? s->geomInfos.distances.GetSize()
                   : kind == MeasureAngles  ? s->geomInfos.angles.GetSize()
                                            : s->geomInfos.torsions.GetSize();
    pCmdUI->Enable(s && (s->atoms.CountVisibleAtoms() > 0 || reported > 0));
    pCmdUI->SetCheck(MeasureToolOpen() && m_measureKind == kind);
}

void CVistrelView::OnAddMeasuredValue()
{
    CStructure* s = Structure();
    CArray<int> picked;
    const int count = s->selection.GetCount();
    if (count < 2 || count > 4 || s->SelectedIndicesOfType(ObjectAtom, picked, FALSE) != count)
        return;
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UndoAddDistance + count - 2);
    int index = -1;
    const BOOL added = s->AddGeometryFromSelection(count, picked.GetData(), index);
    doc->SetModifiedFlag(TRUE);
    // The tool shows one kind: a value of another kind is kept without a row of it.
    if (MeasureToolOpen() && m_measureKind == count - 1) {
        if (added)
            m_measureTool->InsertEntry(index);
        else
            m_measureTool->SelectEntry(index);
    }
    doc->UpdateAllViews(this, HintReportedValues);
    EraseSelection();
}

void CVistrelView::OnUpdateAddMeasuredValue(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    CArray<int> picked;
    const int count = s ? s->selection.GetCount() : 0;
    pCmdUI->Enable(count >= 2 && count <= 4 && s->SelectedIndicesOfType(ObjectAtom, picked, FALSE) == count);
}

void CVistrelView::OnShowObjectInfo()
{
    if (!ObjectInfoToolOpen())
        return;
    const CStructure* s = Structure();
    m_objectInfoTool->ShowObjectInfo(s->selection.IsEmpty() ? nullptr : s->selection.GetHead());
}

LRESULT CVistrelView::OnMeasureDlgNotify(WPARAM wParam, LPARAM)
{
    CPelorinDoc* doc = GetDocument();
    if (doc == nullptr || !m_measureTool)
        return 0;
    if (wParam == MeasureToolClosing) {
        doc->UpdateAllViews(this, HintReportedValues);
        return 0;
    }
    if (wParam != MeasureToolDelete)
        return 0;
    const std::vector<int> rows = m_measureTool->SelectedRows();
    if (rows.empty())
        return 0;
    const int kind = m_measureTool->m_kind;
    doc->SaveUndoStep(UndoDeleteDistances + kind - 1);
    doc->SetModifiedFlag(TRUE);
    CGeomInfos& reported = Structure()->geomInfos;
    // From the last row up, so that the rows still to go keep their indices.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_measureTool->m_list.DeleteItem(*row);
        if (kind == MeasureAngles)
            reported.angles.RemoveAt(*row);
        else if (kind == MeasureTorsions)
            reported.torsions.RemoveAt(*row);
        else
            reported.distances.RemoveAt(*row);
    }
    doc->UpdateAllViews(this, HintReportedValues);
    return LRESULT(rows.size());
}
