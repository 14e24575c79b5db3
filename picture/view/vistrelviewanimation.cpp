// Rock'n'Roll: the picture turning and rocking by itself in idle time.
#include "vistrelview.h"

#include "document/pelorindoc.h"
#include "model/structure.h"

#include "platform/os/system.h"
#include "platform/ui/cmdui.h"

namespace {

constexpr int UndoRocknRoll = 112;

}  // namespace

int CVistrelView::StepRocknRoll()
{
    CPelorinDoc* doc = GetDocument();
    if (!m_animationOn || !doc)
        return 0;
    // The program's clock is monotonic: the time since the last step is never negative, so a
    // clock set back cannot turn the picture by a huge angle.
    const DWORD now = GetTickCount();
    const DWORD elapsed = now - m_lastStepTime;
    m_lastStepTime = now;
    float angles[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        if ((m_rollAxes & (1 << axis)) == 0)
            continue;
        angles[axis] = float(elapsed) * m_rollSpeeds[axis];
        if (m_rockingAxis == axis + 1) {
            if (m_rockingAngle > m_rockingBorders[1] || m_rockingAngle < m_rockingBorders[0])
                angles[axis] = -angles[axis];
            m_rockingAngle += angles[axis];
        }
    }
    doc->m_structure.RotateAndUpdate(m_rollAxes, angles);
    doc->SetModifiedFlag(TRUE);
    PostRedraw();
    return 0;
}

void CVistrelView::OnRocknRoll()
{
    if (m_animationOn)
        m_animationOn = 0;
    else
        StartRocknRoll();
}

void CVistrelView::StartRocknRoll()
{
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UndoRocknRoll);
    doc->SetModifiedFlag(TRUE);
    m_lastStepTime = GetTickCount();
    m_animationOn = 1;
    Redraw();
}

void CVistrelView::OnUpdateRocknRoll(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_animationOn);
}
