// The whole road: rock salt read back from its record stream, filled, connected, fitted and drawn
// on the Cairo device at 400 x 300 pixels.
#include "picture/draw/picturepainter.h"
#include "picture/draw/tests/rocksalt.h"

#include "model/base/conf.h"
#include "model/base/tests/recordbytes.h"
#include "model/displaygeometry.h"
#include "model/structure.h"

#include "platform/gdi/cairodc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace recordbytes;

class RockSaltPicture : public testing::Test {
protected:
    void SetUp() override
    {
        CStructure written;
        CArray<CParm> sites;
        RockSaltSites(sites);
        ASSERT_TRUE(written.DefineStructure("F m -3 m", RockSaltCell, sites));
        const Bytes stream = Store([&](CArchive& ar) { written.StoreToArchive(ar); });
        Load(stream, [&](CArchive& ar) { s.LoadFromArchive(ar); });
        ASSERT_EQ(s.UpdateFromParameters(), 1);
        theConf.Build.AutoCell = 0;
        const float filled[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
        ASSERT_EQ(s.FillStructure(1, filled, 1), 27);
        ASSERT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 54);

        ASSERT_GT(DesignRockSalt(s, 0.5f, 1), 0);

        CDisplayData& d = s.displayData;
        PlainBallAndStick(d);
        d.backgroundColour = RGB(0, 0, 0);
        const float turn[3] = {15.0f, 25.0f, 0.0f};
        s.RotateStructure(3, turn);
        s.UpdateAfterChange(2);
        GetPixelsPerCm(dc, scale[0], scale[1]);
        options = PictureOptions{};
        options.gridStepAngstrom = options.gridStepCm = 1;
    }
    void TearDown() override { theConf.SetDefaults(); }

    // The atom of that site nearest the viewer.
    int FrontAtom(int parm) const
    {
        int front = -1;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = s.atoms.atoms[i];
            if (atom.code.parmIndex == parm && (front < 0 || atom.viewPosition[2] > s.atoms.atoms[front].viewPosition[2]))
                front = int(i);
        }
        return front;
    }
    // The bond whose middle lies nearest the viewer.
    int FrontBond() const
    {
        int front = -1;
        float frontDepth = -1e9f;
        for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
            const CBond& bond = s.bonds.bonds[b];
            const float depth = s.atoms.atoms[bond.atom1].viewPosition[2] + s.atoms.atoms[bond.atom2].viewPosition[2];
            if (depth > frontDepth)
                frontDepth = depth, front = int(b);
        }
        return front;
    }
    COLORREF DesignColour(int atom) const
    {
        return COLORREF(s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex].interiorColour);
    }
    void Draw(CCairoDC& out)
    {
        const RECT target{0, 0, 400, 300};
        CPicturePainter painter(&s, &out, target, scale, 0, options);
        const float margins[2] = {1.0f, 1.0f};
        ASSERT_EQ(painter.FitToWindow(target, margins), 1);
        ASSERT_EQ(painter.Draw(), 1);
    }

    CStructure s;
    CCairoDC dc{400, 300};
    float scale[2] = {};
    PictureOptions options{};
};

TEST_F(RockSaltPicture, FrontAtomsBondsCornersAndHalos)
{
    const int na = FrontAtom(0), cl = FrontAtom(1);
    ASSERT_GE(na, 0);
    ASSERT_GE(cl, 0);
    const COLORREF naColour = DesignColour(na), clColour = DesignColour(cl);
    ASSERT_NE(naColour, clColour);
    const CBondDesign& bondDesign = s.bondDesigns.bondDesigns[s.bonds.bonds[FirstRealBond].designIndex];
    const COLORREF bondColour = COLORREF(bondDesign.interiorColour);

    Draw(dc);
    const CAtom& front = s.atoms.atoms[na];
    EXPECT_EQ(dc.PixelAt(front.screenCentre[0], front.screenCentre[1]), naColour);
    EXPECT_EQ(dc.PixelAt(s.atoms.atoms[cl].screenCentre[0], s.atoms.atoms[cl].screenCentre[1]), clColour);
    for (const POINT corner : {POINT{0, 0}, POINT{399, 0}, POINT{0, 299}, POINT{399, 299}})
        EXPECT_EQ(dc.PixelAt(corner.x, corner.y), RGB(0, 0, 0));
    const CBond& bond = s.bonds.bonds[FrontBond()];
    const POINT middle{(bond.screenLine[0] + bond.screenLine[2]) / 2, (bond.screenLine[1] + bond.screenLine[3]) / 2};
    EXPECT_EQ(dc.PixelAt(middle.x, middle.y), bondColour);

    // With halos, a ring around the front atom cuts the bonds behind it: pixels that showed a
    // bond there now show the background.
    s.displayData.shadingEdge = 1.0f;
    CCairoDC halo(400, 300);
    Draw(halo);
    EXPECT_EQ(halo.PixelAt(front.screenCentre[0], front.screenCentre[1]), naColour);
    const int r = front.screenHalfSize[0] + 1;
    int cut = 0;
    for (int step = 0; step < 360; ++step) {
        const double t = step * 3.14159265358979 / 180;
        const int x = front.screenCentre[0] + int(std::lround(r * std::cos(t)));
        const int y = front.screenCentre[1] + int(std::lround(r * std::sin(t)));
        cut += dc.PixelAt(x, y) == bondColour && halo.PixelAt(x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(cut, 0);
}

TEST_F(RockSaltPicture, TheWireModelSplitsABondIntoItsTwoColours)
{
    s.displayData.model = 1;
    Draw(dc);
    // The front Na-Cl bond, drawn last.
    const CBond& bond = s.bonds.bonds[FrontBond()];
    const LONG* line = bond.screenLine;
    const auto at = [&](double f) {
        return dc.PixelAt(int(std::lround(line[0] + f * (line[2] - line[0]))),
                          int(std::lround(line[1] + f * (line[3] - line[1]))));
    };
    // The line runs from the atom it was drawn from.
    const CAtom& atom1 = s.atoms.atoms[bond.atom1];
    const bool fromFirst = atom1.screenCentre[0] == line[0] && atom1.screenCentre[1] == line[1];
    const int start = fromFirst ? bond.atom1 : bond.atom2, end = fromFirst ? bond.atom2 : bond.atom1;
    EXPECT_EQ(at(0.3), DesignColour(start));
    EXPECT_EQ(at(0.7), DesignColour(end));
    EXPECT_NE(DesignColour(start), DesignColour(end));
}

}  // namespace
