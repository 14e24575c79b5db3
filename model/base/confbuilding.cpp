// The building of the structure picture, the automatic building after solution runs, and the
// defaults of a new powder pattern.
#include "confsettings.h"

// Declares the Build, AutoBuild and PowderPattern settings, each call tying a profile key to a
// field of the CConf object, a default and a stored form. The table keeps pointers to the fields,
// not copies, so the object behind t.conf must outlive it. Entries are loaded in the order of
// these calls, and the values inside a list are told apart only by their position. A float format
// also sets how many decimals survive a save, so a field can come back slightly rounded.
void AddBuildingSettings(SettingsTable& t)
{
    auto& b = t.conf.Build;
    t.Float("Build", "FillEpsilon", b.FillEpsilon, 0.01, "%5.3f");
    // Three lower limits, then three upper ones. The margin of 0.01 on both sides keeps
    // coordinates of exactly 0 and exactly 1 inside the default range.
    AddElements(t.List("Build", "CellRange", ListReader::Floats, "%5.3f"), b.CellRange,
                {-0.01, -0.01, -0.01, 1.01, 1.01, 1.01});
    AddElements(t.List("Build", "FillBox", ListReader::Floats, "%5.3f"), b.FillBox, {0.51, 0.51, 0.51});
    AddElements(t.List("Build", "FillSphere", ListReader::Floats, "%5.3f"), b.FillSphere, {0.01, 4.0});
    t.Number("Build", "SuperCellType", b.SuperCellType, 0);
    t.Number("Build", "RangeCoordType", b.RangeCoordType, 0);
    t.Number("Build", "AutoCenter", b.AutoCenter, 0);
    t.Number("Build", "AutoCell", b.AutoCell, 0);
    AddElements(t.List("Build", "FixedSphere", ListReader::Floats, "%5.3f"), b.FixedSphere, {0.0, 2.5});
    t.Number("Build", "SphereCycles", b.SphereCycles, 1);
    t.Number("Build", "MolCycles", b.MolCycles, 128);
    t.Number("Build", "MolBoundMask", b.MolBoundMask, 0);
    // Crystal cage, Cartesian cage, spherical cage (centre, smallest and largest radius).
    AddElements(t.List("Build", "MolBoundaries", ListReader::Floats, "%5.3f"), b.MolBoundaries,
                {-0.01, -0.01, -0.01, 1.01, 1.01, 1.01, -0.01, -0.01, -0.01, 5.01, 5.01, 5.01, 0, 0, 0, 0.01, 5.0});
    AddElements(t.List("Build", "FillAreaZ", ListReader::Floats, "%5.3f"), b.FillAreaZ, {0.0, 5.0});
    AddElements(t.List("Build", "BondSphereFactors", ListReader::Floats, "%5.3f"), b.BondSphereFactors, {0.6, 1.2});
    t.Number("Build", "RotCenterCoordType", b.RotCenterCoordType, 1);
    t.Number("Build", "RotCenterWithCell", b.RotCenterWithCell, 0);

    auto& a = t.conf.AutoBuild;
    t.Number("AutoBuild", "Enable", a.Enable, 1);
    t.Number("AutoBuild", "AddAll", a.AddAll, 0);
    t.Number("AutoBuild", "Fill", a.Fill, 1);
    t.Number("AutoBuild", "Connect", a.Connect, 1);
    t.Number("AutoBuild", "Spheres", a.Spheres, 0);
    t.Number("AutoBuild", "Molecules", a.Molecules, 0);
    t.Number("AutoBuild", "Polyhedra", a.Polyhedra, 0);
    t.Number("AutoBuild", "Centering", a.Centering, 1);
    // The same limits as Build/CellRange but with four decimals: 0.0126 survives a save here,
    // while the three decimals used there would turn it into 0.013.
    AddElements(t.List("AutoBuild", "CellRange", ListReader::Floats, "%5.4f"), a.CellRange,
                {-0.01, -0.01, -0.01, 1.01, 1.01, 1.01});
}

// Takes the same route as the building settings for a single section. Setting::section holds only
// the pointer, which stays valid because powder points to a string literal.
void AddPowderSettings(SettingsTable& t)
{
    auto& p = t.conf.PowderPattern;
    const char* powder = "PowderPattern";
    // The key starts with a digit, which a C++ identifier cannot, hence the different spelling of
    // the field. The same holds for 2ThetaStep below.
    AddElements(t.List(powder, "2ThetaRange", ListReader::Floats, "%5.3f"), p.TwoThetaRange, {5.0, 90.0});
    t.Number(powder, "RadiationType", p.RadiationType, 0);
    t.Number(powder, "RadiationElement", p.RadiationElement, 29);
    t.Number(powder, "RadiationWave", p.RadiationWave, 0);
    t.Float(powder, "RadiationRatio", p.RadiationRatio, 0.4, "%6.4f");
    // The defaults are the copper K-alpha wavelengths in angstroms, in line with element number 29
    // above, and six decimals keep them exact. On load the Wavelength rule turns 0 or a negative
    // entry into -999. The 0 before the rule is the filler for further array places and has to be
    // written out to reach the rule parameter.
    AddElements(t.List(powder, "Lambda", ListReader::Floats, "%8.6f"), p.Lambda, {1.540598, 1.544426}, 0,
                ElementRule::Wavelength);
    t.Float(powder, "2ThetaStep", p.TwoThetaStep, 0.1, "%6.4f");
    t.Float(powder, "HWB", p.HWB, 0.2, "%6.4f");
    t.Float(powder, "BaseWidth", p.BaseWidth, 8.0, "%4.2f");
    t.Number(powder, "CurrentProfile", p.CurrentProfile, 0);
    t.Number(powder, "DefaultProfile", p.DefaultProfile, 3);
    t.Float(powder, "PVWeight", p.PVWeight, 0.5, "%6.4f");
    t.Float(powder, "Background", p.Background, 10.0, "%6.4f");
    t.Float(powder, "AssignEpsilon", p.AssignEpsilon, 5.0, "%6.4f");
    t.Float(powder, "FontSize", p.FontSize, 0.4, "%4.2f");
    t.Number(powder, "BorderFrame", p.BorderFrame, 1);
    t.Colour(powder, "BorderColor", p.BorderColor, 0x000000);
    t.Colour(powder, "BackgroundColor", p.BackgroundColor, 0xFFFFFF);
    t.Number(powder, "DrawDiff", p.DrawDiff, 1);
    t.Float(powder, "DiffHeight", p.DiffHeight, 0.3, "%4.2f");
    t.Number(powder, "XUnit", p.XUnit, 1);
    t.Number(powder, "Imax1000", p.Imax1000, 0);
    t.Number(powder, "YScaling", p.YScaling, 0);
    t.Number(powder, "IntScaling", p.IntScaling, 0);
    t.Number(powder, "IObs", p.IObs, 0);
    t.Number(powder, "ICalc", p.ICalc, 0);
    t.Number(powder, "Peaks", p.Peaks, 0);
    t.Number(powder, "Hints", p.Hints, 0);
    t.Number(powder, "Crosshair", p.Crosshair, 0);
    t.Number(powder, "DrawGrid", p.DrawGrid, 1);
    t.Colour(powder, "GridColor", p.GridColor, 0xC0C0C0);
    // A COLORREF has red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue, the reverse
    // of the usual web notation. The difference curve is magenta and the peaks are dark green.
    t.Colour(powder, "IObsColor", p.IObsColor, 0x0000FF);
    t.Colour(powder, "ICalcColor", p.ICalcColor, 0xFF0000);
    t.Colour(powder, "DiffColor", p.DiffColor, 0xFF00FF);
    t.Colour(powder, "PeakColor", p.PeakColor, 0x008000);
    t.Number(powder, "BorderThickness", p.BorderThickness, 0);
    t.Number(powder, "ICalcThickness", p.ICalcThickness, 0);
    t.Number(powder, "IObsThickness", p.IObsThickness, 0);
    t.Number(powder, "DiffThickness", p.DiffThickness, 0);
    t.Number(powder, "PeakThickness", p.PeakThickness, 0);
}
