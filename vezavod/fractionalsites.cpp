/*
 * Rewrites each placed site's x, y and z as coordinates in the structure's own cell. An incomplete
 * cell, or one without a metric, gives false before a site is changed; unplaced sites are skipped.
 */
#include "vezavoder.h"

#include "model/base/cell.h"

bool CVezavoder::MakeCellMetric(CCell& cell) const
{
    cell.SetParameters(m_cell[0], m_cell[1], m_cell[2], m_cell[3], m_cell[4], m_cell[5]);
    return cell.IsComplete() && cell.ComputeMetrics();
}

bool CVezavoder::MakeSitesFractional()
{
    CCell cell;
    if (!MakeCellMetric(cell))
        return false;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        tagPARM& parm = m_aParms[i];
        if (!HasPosition(parm))
            continue;
        float point[3] = {parm.x, parm.y, parm.z};
        cell.VezavodCoordinates(point, point, 0);
        parm.x = point[0];
        parm.y = point[1];
        parm.z = point[2];
    }
    return true;
}
