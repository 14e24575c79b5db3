/*
 * Writes a structure as a VRML scene through the picture renderer and checks the resulting text.
 * Each test fills or changes the structure and the options, lets Scene write the file into a
 * temporary folder and read it back, then compares the text whole, by fragments or by counting
 * pieces. Structure, options and folder live as long as one test, so a later call of Scene sees
 * what earlier steps changed. The enlargement of 0.5 set beforehand appears in the expected
 * numbers as a doubling of lengths given in centimetres.
 */
#include "rendererfixture.h"
#include "rocksalt.h"

#include "model/tests/buildfixture.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/core/tests/testdata.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// googletest makes a new fixture object for each test, so no structure, option or scene file
// passes from one test to the next.
class VrmlScene : public testing::Test {
protected:
    // Touches the display data alone, so a test may call it again after building a structure
    // without losing atoms or designs.
    void SetUp() override
    {
        CDisplayData& d = s.displayData;
        d.model = 2;
        d.lighting = 0;
        d.centralProjection = 0;
        d.enlargement = 0.5f;
        d.axesShown = 0;
        d.ellipsoidsShown = 0;
        d.backgroundColour = RGB(0, 0, 60);
        for (int i = 0; i < 3; ++i) {
            d.specularLight[i] = 0.5f;
            d.ambientLight[i] = 0.2f;
            d.rotationCentre[i] = 0;
        }
        d.lightVector[0] = 1;
        d.lightVector[1] = -1;
        d.lightVector[2] = 2;
    }
    // theConf is shared beyond the fixture, so it goes back to its defaults for the tests that
    // follow.
    void TearDown() override { theConf.SetDefaults(); }

    // The scene file of a 320 x 240 picture at 40 pixels per centimetre; its writer's result in result.
    std::string Scene(int& result)
    {
        // The path is the same for each call within a test. When result is 0 the text may stem
        // from an earlier call, so it counts only together with a result of 1.
        const std::string path = (m_temp.Path() / "scene.wrl").string();
        const float scale[2] = {40, 40};
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CPictureRenderer renderer(&s, &dc, 320, 240, scale, 0, &options, 0);
        result = renderer.WriteVrmlScene(path.c_str());
        // Read in binary, so that line ends are compared as the bytes written. A file that cannot
        // be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts occurrences that do not overlap. The piece must not be empty: the search would then
    // stay at its place and never end.
    static int Count(const std::string& text, const std::string& piece)
    {
        int n = 0;
        for (size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size())
            ++n;
        return n;
    }

    TempFolder m_temp;
    CStructure s;
    // The braces set plain members to zero, so the user texts are shown until a test sets
    // hideUserTexts.
    PictureOptions options{};
};

}  // namespace

TEST_F(VrmlScene, AnEmptyStructureGivesTheHeaderTheInfoNodesTheLightAndTheCamera)
{
    int result = 0;
    const std::string text = Scene(result);
    EXPECT_EQ(1, result);
    // The blue of 60 gives 60 / 255 = 0.24, and the light's direction is the light vector (1, -1,
    // 2) reversed. A picture 240 / 40 = 6 cm high covers 6 / 0.5 = 12 units, which from a distance
    // of 10000 is an angle of 0.0012.
    EXPECT_EQ(
        "#VRML V1.0 ascii\n"
        "# Created by Pelorin Version 1.8a\n"
        "DEF Title Info {\nstring \"<No title given>\"\n}\n"
        "DEF BackgroundColor Info {\nstring \"0.00 0.00 0.24\"\n}\n"
        "DirectionalLight {\n\ton\tFALSE\n\tintensity\t1.0\n\tcolor\t0.50 0.50 0.50\n"
        "\tdirection\t-1.00 1.00 -2.00\n}\n"
        "\nPerspectiveCamera {\n\tposition\t0.000 0.000 10000.000\n\tfocalDistance\t10000.000\n"
        "\theightAngle\t0.0012\n}\n",
        text);

    // Central projection: the camera at its distance over the enlargement.
    s.displayData.centralProjection = 1;
    s.displayData.cameraDistance = 30;
    // 30 / 0.5 = 60, and half the height of 12 seen from there gives 2 * atan(6 / 60) = 0.1993. At
    // this distance the arctangent matters: 12 / 60 would be 0.2000.
    EXPECT_NE(std::string::npos, Scene(result).find("\tposition\t0.000 0.000 60.000\n\tfocalDistance\t60.000\n"
                                                    "\theightAngle\t0.1993\n"));
    // A model outside 1..3 writes nothing and reports it.
    s.displayData.model = 4;
    Scene(result);
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, CPictureRenderer(&s, nullptr, 1, 1, std::array{1.0f, 1.0f}.data(), 0, &options, 0)
                     .WriteVrmlScene((m_temp.Path() / "none" / "x.wrl").string().c_str()));
}

TEST_F(VrmlScene, TheTitleIsCutToSixtyCharactersWithItsQuotesEscaped)
{
    // 14 characters stand before the x's, so the cut at 60 leaves 46 of them. The cut counts the
    // title's own characters: the three backslashes added by escaping come on top.
    s.title = "\"Rock\" salt \\ " + CString('x', 60);
    int result = 0;
    const std::string text = Scene(result);
    const std::string expected = "string \"\\\"Rock\\\" salt \\\\ " + std::string(60 - 14, 'x') + "\"\n";
    EXPECT_NE(std::string::npos, text.find(expected)) << text.substr(0, 200);
}

TEST_F(VrmlScene, OneNamedMaterialPerDesignAndMatrixValuesAlwaysApart)
{
    BuildRockSalt(s, 1, 0);
    DesignRockSalt(s, 0.5f, 2);
    // Again, so that the fixture's display values hold whatever the two builders have set.
    SetUp();
    // Far from the rotation centre the translations reach three digits.
    s.displayData.rotationCentre[0] = -150;
    int result = 0;
    const std::string text = Scene(result);
    ASSERT_EQ(1, result);
    int atoms = 0;
    // Counts just the atoms expected as spheres: those below FirstRealAtom, those without a site
    // and the hidden ones are left out.
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        atoms += s.atoms.atoms[i].code.parmIndex >= 0 && !s.atoms.atoms[i].IsHidden();
    EXPECT_EQ(atoms, Count(text, "\tSphere { radius 0.500 }\n"));
    // Two atom designs and one bond design are named once each.
    EXPECT_EQ(3, Count(text, "\tDEF Material_M"));
    // The first atom of each of the two designs and the first bond matrix carry the definitions;
    // the remaining atoms and matrices refer back to them.
    EXPECT_EQ(atoms - 2 + Count(text, "\tMatrixTransform {") - 1, Count(text, "\tUSE Material_M"));
    std::istringstream lines(text);
    int wide = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find_last_of('\t');
        // Only a matrix's first row bears the keyword. The other rows are known by at least 36
        // characters after their last tab and no brace.
        if (line.find("matrix\t") == std::string::npos &&
            (tab == std::string::npos || line.size() - tab - 1 < 36 || line.find('{') != std::string::npos))
            continue;
        std::istringstream values(line.substr(tab + 1));
        int n = 0;
        // Two values run together would make one piece longer than 10 characters and leave fewer
        // than four in the row.
        for (std::string v; values >> v; ++n)
            EXPECT_LE(v.size(), 10u) << line;
        EXPECT_EQ(4, n) << line;
        wide += line.find(" 150.") != std::string::npos || line.find(" 149.") != std::string::npos ||
                line.find(" 151.") != std::string::npos;
    }
    // Without a row near 150, the shift made by the rotation centre, the check would never have
    // met the wide values it is for.
    EXPECT_GT(wide, 0);
}

TEST_F(VrmlScene, AUserTextStandsLeftJustifiedWithItsFontFamilyAndStyle)
{
    CUserText text;
    text.position[0] = 1;
    text.position[1] = 2;
    text.size = 0.5f;
    text.colour = LONG(RGB(255, 0, 0));
    text.text = "\"NaCl\"";
    std::strcpy(text.font.lfFaceName, "Courier New");
    text.font.lfWeight = 700;
    text.font.lfItalic = 0;
    s.userTexts.userTexts.Add(text);
    int result = 0;
    const std::string scene = Scene(result);
    // Position (1, 2) and size 0.5 are divided by the enlargement of 0.5, giving (2, 4) and 1.
    EXPECT_NE(std::string::npos,
              scene.find("\nSeparator {\n\tMaterial {\n\t\tdiffuseColor\t1.0000 0.0000 0.0000\n\t}\n"
                         "\tTranslation {\n\t\ttranslation\t2.0000 4.0000 0.0000\n\t}\n"
                         "\tFontStyle {\n\t\tsize\t1\n\t\tfamily\tTYPEWRITER\n\t\tstyle\tBOLD\n\t}\n"
                         "\tScale {\n\t\tscaleFactor\t1.0000 1.0000 1.0000\n\t}\n"
                         "\tAsciiText {\n\t\tstring\t\"\\\"NaCl\\\"\"\n\t\tspacing\t1\n\t\tjustification\tLEFT\n"
                         "\t\twidth\t0\n\t}\n}\n"))
        << scene;
    // Arial is a sans-serif face; italic wins over bold.
    std::strcpy(text.font.lfFaceName, "Arial");
    text.font.lfItalic = 1;
    // The first text stays in the structure, but only this one can give SANS with ITALIC. Its
    // weight is still 700, so the style shows which of the two wins.
    s.userTexts.userTexts.Add(text);
    EXPECT_NE(std::string::npos, Scene(result).find("\t\tfamily\tSANS\n\t\tstyle\tITALIC\n"));
    options.hideUserTexts = 1;
    EXPECT_EQ(std::string::npos, Scene(result).find("AsciiText"));
}

// A small scene written whole: two sodium atoms sharing a design and a chlorine atom bonded to the
// first, in the ball-and-stick model with lighting, and the a axis alone. The expected file is
// written out by hand from the scene file's layout; the signs of the matrices' zeros are those the
// inverse's float arithmetic leaves (negative zeros and cosines of a float right angle).
TEST_F(VrmlScene, AFixedSceneIsWrittenByteForByte)
{
    PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                     {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.0f, 0.0f, 0.25f)});
    // The new bond must get the index FirstRealBond, directly after those already present.
    ASSERT_EQ(FirstRealBond, s.bonds.bonds.GetSize());
    const int sodium = PlaceAtom(s, MakeCode(0));
    const int chlorine = PlaceAtom(s, MakeCode(1));
    const int sodium2 = PlaceAtom(s, MakeCode(0, 1));
    int bond = -1;
    s.bonds.InsertBond(CBond(sodium, chlorine), s.atoms, &bond);
    ASSERT_EQ(FirstRealBond, bond);

    CAtomDesign na;
    na.emissive[0] = na.emissive[1] = na.emissive[2] = 0;
    na.specular[0] = na.specular[1] = na.specular[2] = 1;
    na.interiorColour = LONG(RGB(170, 90, 250));
    na.opacity = 1;
    na.shininess = 64;
    na.ballRadius = 0.5f;
    na.style = 1;
    CAtomDesign cl = na;
    cl.emissive[0] = cl.emissive[1] = cl.emissive[2] = 0.1f;
    cl.specular[0] = cl.specular[1] = cl.specular[2] = 0.5f;
    cl.interiorColour = LONG(RGB(30, 220, 40));
    cl.opacity = 0.75f;
    cl.shininess = 32;
    cl.ballRadius = 0.75f;
    s.atomDesigns.RemoveAll();
    s.atomDesigns.atomDesigns.Add(na);
    s.atomDesigns.atomDesigns.Add(cl);
    CBondDesign grey;
    grey.radius = 0.1f;
    grey.interiorColour = LONG(RGB(128, 128, 128));
    grey.style = 2;
    grey.fragmentation = 1;
    grey.emissive[0] = grey.emissive[1] = grey.emissive[2] = 0;
    grey.specular[0] = grey.specular[1] = grey.specular[2] = 0.2f;
    grey.opacity = 1;
    grey.shininess = 90;
    s.bondDesigns.bondDesigns.RemoveAll();
    s.bondDesigns.bondDesigns.Add(grey);
    // The bonds below FirstRealBond get the grey design too, as the a axis is drawn from bond 0;
    // hiding bonds 1 and 2 leaves it alone.
    for (INT_PTR b = 0; b < s.bonds.bonds.GetSize(); ++b)
        s.bonds.bonds[b].designIndex = 0;
    s.bonds.bonds[1].flags |= BondHidden;
    s.bonds.bonds[2].flags |= BondHidden;

    // View coordinates; the scene's are these less the rotation centre (1, 0, 0).
    const auto place = [this](int atom, int design, float x, float y, float z) {
        CAtom& a = s.atoms.atoms[atom];
        a.designIndex = design;
        // Written directly, with no update of the structure afterwards, so the expected file can
        // be worked out from these numbers: sodium at x = -11.5 comes to -12.5 in the scene.
        a.viewPosition[0] = x, a.viewPosition[1] = y, a.viewPosition[2] = z;
    };
    place(0, 0, 1.5f, 1, -2);  // the origin of the axes
    place(1, 0, 3.5f, 1, -2);  // the end of a
    place(sodium, 0, -11.5f, 2, -1);
    place(chlorine, 1, -11.5f, 2, 1.5f);
    place(sodium2, 0, 4, 0, 0);
    CDisplayData& d = s.displayData;
    d.rotationCentre[0] = 1;
    d.lighting = 1;
    d.axesShown = 1;
    d.radiusFactor = 1;
    d.colourCriterion = 0;
    s.title = "Salt \"pair\"";

    int result = 0;
    const std::string text = Scene(result);
    EXPECT_EQ(1, result);
    std::ifstream in(TestData("pair.wrl").string(), std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    // A missing or empty data file stops the test here instead of showing up as a difference in
    // the whole text.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, text);
}
