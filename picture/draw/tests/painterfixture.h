// Small pictures for the painter: a cubic P 1 cell of 10 Å with sites of one design each, atoms
// placed by code, seen along z without rotation; a recording device of 400 x 300 pixels at 40
// pixels per centimetre; and a summary of the calls that put something on the device.
#pragma once

#include "picture/draw/picturepainter.h"

#include "model/base/matrix.h"
#include "model/structure.h"
#include "model/tests/buildfixture.h"

#include "platform/gdi/recordingdc.h"

#include <cstdio>
#include <string>
#include <vector>

constexpr COLORREF PaintRed = RGB(200, 0, 0);
constexpr COLORREF PaintBlue = RGB(0, 0, 200);
constexpr COLORREF PaintGreen = RGB(0, 160, 0);

constexpr float Scale[2] = {40.0f, 40.0f};
const RECT Target{0, 0, 400, 300};

inline PictureOptions PlainOptions()
{
    PictureOptions options{};
    options.gridStepAngstrom = 1;
    options.gridStepCm = 1;
    return options;
}

// Sites at the fractional positions given; site i gets atom design i, then the picture is
// centred on the rotation centre (0, 0, 0) with every effect off.
class PainterPicture {
public:
    explicit PainterPicture(std::initializer_list<CParm> sites)
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f, sites);
        s.atomDesigns.RemoveAll();
        CAtomDesign invisible;
        invisible.SetDefault(TRUE);
        for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
            s.atoms.atoms[i].designIndex = 0;
        s.atomDesigns.atomDesigns.Add(invisible);
        for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
            CAtomDesign design;
            design.ballRadius = 0.5f;
            design.spaceFillingRadius = 1.0f;
            design.interiorColour = LONG(i % 2 == 0 ? PaintRed : PaintBlue);
            design.edgeColour = LONG(RGB(0, 0, 0));
            design.patternColour = LONG(PaintGreen);
            design.pen = 0;
            s.atomDesigns.atomDesigns.Add(design);
            s.atomTypes.types[s.parms.sites[i].typeIndex].designIndex = LONG(i + 1);
        }
        CBondDesign bondDesign;
        bondDesign.radius = 0.1f;
        bondDesign.interiorColour = LONG(PaintGreen);
        bondDesign.edgeColour = LONG(RGB(0, 0, 0));
        bondDesign.edgeThickness = 0.5f;
        bondDesign.style = 1;
        bondDesign.pen = 1;
        bondDesign.brush = 1;
        bondDesign.fragmentation = 0;
        s.bondDesigns.RemoveAll();
        s.bondDesigns.bondDesigns.Add(bondDesign);
        for (INT_PTR b = 0; b < s.bonds.bonds.GetSize(); ++b)
            s.bonds.bonds[b].designIndex = 0;
        CDisplayData& d = s.displayData;
        MatSetIdentity(d.orientation);
        d.rotationCentre[0] = d.rotationCentre[1] = d.rotationCentre[2] = 0;
        d.enlargement = 1.0f;
        d.shift[0] = d.shift[1] = 0;
        d.radiusFactor = 1.0f;
        d.model = 2;
        d.colourCriterion = 0;
        d.mixedSiteStyle = 0;
        d.centralProjection = 0;
        d.depthCueing = 0;
        d.depthCueingIntensity = 0;
        d.lighting = 0;
        d.stereo = 0;
        d.ellipsoidsShown = 0;
        d.axesShown = 0;
        d.polyhedronBondsShown = 1;
        d.frontEmphasizing = 0;
        d.bondTapering = 0;
        d.shadingEdge = 0;
        d.backgroundColour = RGB(0, 0, 0);
        d.ligandFactor = 1.0f;
    }

    CAtomDesign& Design(int site) { return s.atomDesigns.atomDesigns[site + 1]; }
    CBondDesign& BondDesign() { return s.bondDesigns.bondDesigns[0]; }

    // The atom of site parm moved by whole cells, its view position brought up to date.
    int Place(int parm, int tx = 0, int ty = 0, int tz = 0)
    {
        const int index = PlaceAtom(s, MakeCode(parm, tx, ty, tz));
        s.UpdateAfterChange(0);
        return index;
    }
    int Bond(int a, int b)
    {
        CBond bond(a, b);
        bond.designIndex = 0;
        int index = -1;
        s.bonds.InsertBond(bond, s.atoms, &index);
        return index;
    }

    CStructure s;
};

inline CParm SiteAt(float x, float y, float z, int element = 6)
{
    return BuildSite(element, 0.0f, x, y, z);
}

// The calls that draw, each with the pen, brush and background in force, as one line:
// "Ellipse 180 130 220 170 pen 0/2/0 brush 0/c8" (style/width/colour, style/colour in hex).
inline std::string DescribeCall(const DCCall& c)
{
    std::string line = c.call;
    for (LONG a : c.args)
        line += " " + std::to_string(a);
    if (c.call == "SetPixel" || c.call == "FillSolidRect" || c.call == "TextOut") {
        if (!c.text.empty())
            line += " '" + c.text + "'";
        return line;
    }
    char state[96];
    const LOGPEN& pen = c.state.logPen;
    const LOGBRUSH& brush = c.state.logBrush;
    std::snprintf(state, sizeof state, " pen %u/%d/%x", pen.lopnStyle, int(pen.lopnWidth.x), unsigned(pen.lopnColor));
    line += state;
    if (c.call == "Ellipse" || c.call == "Polygon" || c.call == "Pie") {
        if (brush.lbStyle == BS_HATCHED)
            std::snprintf(state, sizeof state, " hatch %d/%x over %x", int(brush.lbHatch), unsigned(brush.lbColor),
                          unsigned(c.state.bkColor));
        else
            std::snprintf(state, sizeof state, " brush %u/%x", brush.lbStyle, unsigned(brush.lbColor));
        line += state;
    }
    return line;
}

inline std::vector<std::string> DrawingCalls(const CRecordingDC& dc)
{
    static const char* drawing[] = {"Ellipse", "Arc",      "Pie",     "Polygon",      "Polyline",
                                    "LineTo",  "SetPixel", "TextOut", "FillSolidRect"};
    std::vector<std::string> out;
    for (const DCCall& c : dc.Calls())
        for (const char* name : drawing)
            if (c.call == name)
                out.push_back(c.call == "LineTo" ? "Line " + std::to_string(c.state.position.x) + " " +
                                                       std::to_string(c.state.position.y) + DescribeCall(c).substr(6)
                                                 : DescribeCall(c));
    return out;
}
