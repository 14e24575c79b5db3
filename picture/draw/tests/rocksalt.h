// Rock salt for the picture's tests and benchmarks: NaCl in F m -3 m with a = 5.64 Å, and the
// designs a user would give it.
#pragma once

#include "model/base/conf.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"

constexpr COLORREF RockSaltSodium = RGB(170, 90, 250);
constexpr COLORREF RockSaltChlorine = RGB(30, 220, 40);
constexpr COLORREF RockSaltBond = RGB(128, 128, 128);
// Filled over cells x cells x cells unit cells (with their edges when asked), connected, turned
// 15 degrees about x and 25 about y and centred.
inline void BuildRockSalt(CStructure& s, int cells, int cellEdges)
{
    DefineRockSalt(s);
    theConf.Build.AutoCell = cellEdges;
    const float range[6] = {-0.01f, -0.01f, -0.01f, cells + 0.01f, cells + 0.01f, cells + 0.01f};
    s.FillStructure(1, range, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    const float turn[3] = {15.0f, 25.0f, 0.0f};
    s.RotateStructure(3, turn);
    s.UpdateAfterChange(2);
}

// Purple sodium, green chlorine, both solid spheres of the ball radius (Å) with black edges, and
// grey bonds of the bond style. Returns the atoms whose design changed.
inline int DesignRockSalt(CStructure& s, float ballRadius, BYTE bondStyle)
{
    for (INT_PTR t = 0; t < s.atomTypes.types.GetSize(); ++t) {
        CAtomType& type = s.atomTypes.types[t];
        CAtomDesign design = s.atomDesigns.atomDesigns[type.designIndex];
        design.interiorColour = LONG(type.element == 11 ? RockSaltSodium : RockSaltChlorine);
        design.edgeColour = LONG(RGB(0, 0, 0));
        design.ballRadius = ballRadius;
        design.style = 1;
        design.brush = 1;
        type.designIndex = s.atomDesigns.Add(design);
    }
    const int changed = s.ResetAtomDesignsToTypes();
    CBondDesign bondDesign;
    bondDesign.interiorColour = LONG(RockSaltBond);
    bondDesign.edgeThickness = 0.5f;
    bondDesign.style = bondStyle;
    bondDesign.pen = 1;
    bondDesign.radius = 0.1f;
    const LONG bondDesignIndex = s.bondDesigns.Add(bondDesign);
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b)
        s.bonds.bonds[b].designIndex = bondDesignIndex;
    return changed;
}

// Ball and stick with every effect off: no light, depth cueing, perspective, stereo, ellipsoids,
// emphasis or halos.
inline void PlainBallAndStick(CDisplayData& d)
{
    d.model = 2;
    d.lighting = 0;
    d.depthCueing = 0;
    d.centralProjection = 0;
    d.stereo = 0;
    d.ellipsoidsShown = 0;
    d.frontEmphasizing = 0;
    d.shadingEdge = 0;
}
