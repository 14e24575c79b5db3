// The defaults of the structure picture and of the objects drawn in it.
#include "confsettings.h"

namespace {

// Load correction for whole numbers that act as switches: 0 stays 0, and anything else, such as 2
// or -1, becomes 1. It has the int(int) signature that Setting::onLoad expects.
int OnOff(int value)
{
    return value != 0;
}

// Declares the keys that atom and bond labels have in common, so both sections keep the same
// names, order and defaults. The caller adds the one key that differs afterwards. The section
// pointer is stored as it is, so pass a string literal or something else that lives as long as the
// table.
void AddLabelSettings(SettingsTable& t, const char* section, LabelSettings& label)
{
    t.Number(section, "Content", label.Content, 0);
    t.Number(section, "Format", label.Format, 0);
    // Three values, unlike the two of UserText/Position.
    AddElements(t.List(section, "Position", ListReader::Floats, "%5.3f"), label.Position, {0.0, 0.0, 0.5});
    t.Float(section, "Size", label.Size, 0.5, "%5.3f");
    t.Number(section, "Align", label.Align, 0);
    t.Number(section, "FontAttributes", label.FontAttributes, 0);
    t.Number(section, "Flags", label.Flags, 0);
    t.Colour(section, "Color", label.Color, kNoColor);
    t.Text(section, "FontName", label.FontName, "Arial");
    t.Number(section, "Update", label.Update, 0);
}

// The defaults in which the CoordSystem and Legend sections differ; what they share is written
// directly in AddCoordSystemSettings. Callers fill it by position, so reordering the members
// silently changes what their braces mean.
struct CoordSystemDefaults {
    int type, align;
    double position[2], size[2], thickness;
};

// Declares one complete section for an object of type CoordSystemSettings. The values in d are
// only read during the call and end up as element or number defaults, so a temporary is fine for
// it.
void AddCoordSystemSettings(SettingsTable& t, const char* section, CoordSystemSettings& object,
                            const CoordSystemDefaults& d)
{
    t.Number(section, "Show", object.Show, 1);
    t.Number(section, "Type", object.Type, d.type);
    t.Number(section, "Align", object.Align, d.align);
    t.Number(section, "FontAttributes", object.FontAttributes, 0);
    // The two numbers are listed one by one because AddElements takes an initializer_list, which
    // cannot be made from an array.
    AddElements(t.List(section, "Position", ListReader::Floats, "%5.3f"), object.Position,
                {d.position[0], d.position[1]});
    AddElements(t.List(section, "Size", ListReader::Floats, "%5.3f"), object.Size, {d.size[0], d.size[1]});
    t.Float(section, "Thickness", object.Thickness, d.thickness, "%5.3f");
    t.Colour(section, "Color", object.Color, kNoColor);
    t.Text(section, "FontName", object.FontName, "Arial");
}

}  // namespace

// Declares Display, RocknRoll, Tracking and Stepping. Many entries pack a switch and its
// parameters into one text; there the order of the AddElement calls is the stored order and must
// match the order of the formats. The reference returned by List is used up before the next
// declaration, because the settings sit in a std::vector, whose elements can move when it grows.
void AddDisplaySettings(SettingsTable& t)
{
    auto& d = t.conf.Display;
    const char* display = "Display";
    t.Number(display, "NoScreenSave", d.NoScreenSave, 0);
    t.Number(display, "DoubleBuffering", d.DoubleBuffering, 1);
    t.Number(display, "ScreenBlackOnWhite", d.ScreenBlackOnWhite, 0);
    t.Number(display, "PrinterBlackOnWhite", d.PrinterBlackOnWhite, 1);
    t.Number(display, "PageView", d.PageView, 0);
    t.Number(display, "AutoAdjust", d.AutoAdjust, 0);
    AddElements(t.List(display, "AdjustBorder", ListReader::Floats, "%5.3f"), d.AdjustBorder, {1.0, 1.0});
    t.Number(display, "PrinterMaxDibSize", d.PrinterMaxDibSize, 8192);
    t.Number(display, "Model", d.Model, 2);
    // Two whole numbers under one key. A single "%d" is enough, since a lone format applies to all
    // elements.
    Setting& differentiation = t.List(display, "ColorDifferentiation", ListReader::DisplayInts, "%d");
    AddElement(differentiation, d.ColorDifferentiation.Criterion, 0);
    AddElement(differentiation, d.ColorDifferentiation.MixedSites, 0);
    t.Colour(display, "BackgroundColor", d.BackgroundColor, 0x000000);
    t.Float(display, "OverallRadiusFactor", d.OverallRadiusFactor, 1.0, "%5.3f");
    // The whole list is read as floats, so the switch arrives as a float too. The Switch rule
    // truncates it before the test: 1.0 gives 1, but 0.9 gives 0. With the defaults the stored
    // text is "1,0.100".
    Setting& depthCueing = t.List(display, "DepthCueing", ListReader::Floats, "%d,%5.3f");
    AddElement(depthCueing, d.DepthCueing.On, 1, ElementRule::Switch);
    AddElement(depthCueing, d.DepthCueing.Intensity, 0.1);
    // Three elements and three formats; the defaults are stored as "0,12.000,6.000".
    Setting& stereo = t.List(display, "Stereo", ListReader::Floats, "%d,%5.3f,%5.3f");
    AddElement(stereo, d.Stereo.On, 0, ElementRule::Switch);
    AddElement(stereo, d.Stereo.Distance, 12.0);
    AddElement(stereo, d.Stereo.Angle, 6.0);
    t.Float(display, "FrontEmphasizing", d.FrontEmphasizing, 0.0, "%5.3f");
    t.Float(display, "BondTapering", d.BondTapering, 0.0, "%5.3f");
    t.Float(display, "ShadingEdge", d.ShadingEdge, 0.0, "%5.3f");
    // Five formats for the switch, the intensity and the three components of Source, which
    // AddElements appends in array order. The defaults give "1,0.500,1.000,1.000,1.000".
    Setting& lighting = t.List(display, "Lighting", ListReader::Floats, "%d,%5.3f,%5.3f,%5.3f,%5.3f");
    AddElement(lighting, d.Lighting.On, 1, ElementRule::Switch);
    AddElement(lighting, d.Lighting.Intensity, 0.5);
    AddElements(lighting, d.Lighting.Source, {1.0, 1.0, 1.0});
    t.Number(display, "EnhanceCellEdges", d.EnhanceCellEdges, 1);
    t.Number(display, "ShowAxes", d.ShowAxes, 0);
    t.Number(display, "Rendering", d.Rendering, 1);
    Setting& sticks = t.List(display, "Sticks", ListReader::Floats, "%d,%5.3f");
    AddElement(sticks, d.Sticks.On, 0, ElementRule::Switch);
    AddElement(sticks, d.Sticks.Radius, 0.1);
    // The choice is truncated, not reduced to a switch: 2 is the opaque model.
    Setting& superImpose = t.List(display, "SuperImpose", ListReader::Floats, "%d,%5.3f");
    AddElement(superImpose, d.SuperImpose.Mode, 0);
    AddElement(superImpose, d.SuperImpose.Factor, 0.5);
    // Two pairs of mode and value, atoms before bonds, so the defaults are stored as "0,20,0,20".
    Setting& resolutions = t.List(display, "Resolutions", ListReader::Ints, "%d");
    AddElement(resolutions, d.Resolutions.AtomMode, 0);
    AddElement(resolutions, d.Resolutions.AtomValue, 20);
    AddElement(resolutions, d.Resolutions.BondMode, 0);
    AddElement(resolutions, d.Resolutions.BondValue, 20);
    AddElements(t.List(display, "AmbientLight", ListReader::Floats, "%5.3f"), d.AmbientLight, {0.3, 0.3, 0.3});
    AddElements(t.List(display, "DiffuseLight", ListReader::Floats, "%5.3f"), d.DiffuseLight, {0.8, 0.8, 0.8});
    AddElements(t.List(display, "SpecularLight", ListReader::Floats, "%5.3f"), d.SpecularLight, {1.0, 1.0, 1.0});
    // Whole numbers and fractions alternate, so each element needs its own format: the defaults
    // give "0,50.000,0,4,0.050". Moving an element without its format would store the probability
    // or the distance as a whole number.
    Setting& ellipsoids = t.List(display, "Ellipsoids", ListReader::Floats, "%d,%5.3f,%d,%d,%5.3f");
    AddElement(ellipsoids, d.Ellipsoids.On, 0, ElementRule::Switch);
    AddElement(ellipsoids, d.Ellipsoids.Probability, 50.0);
    AddElement(ellipsoids, d.Ellipsoids.Options, 0);
    AddElement(ellipsoids, d.Ellipsoids.HatchLines, 4);
    AddElement(ellipsoids, d.Ellipsoids.HatchDistance, 0.05);

    // A double because element defaults are held as doubles, which represent every 24-bit colour
    // exactly. With "%lu" it is stored as 16777215.
    constexpr double white = 0xFFFFFF;
    // The empty braces give no leading defaults, so the filler value makes the whole array white,
    // whatever its length.
    AddElements(t.List(display, "ColorDiffOx", ListReader::DisplayInts, "%lu"), d.ColorDiffOx, {}, white);
    AddElements(t.List(display, "ColorDiffOcc", ListReader::DisplayInts, "%lu"), d.ColorDiffOcc, {}, white);
    // One array of 48 colours is spread over four keys, ColorDiffSym1 to ColorDiffSym4, with 12
    // colours each. For example, part 2 and i 5 address field 29, which is the sixth value under
    // ColorDiffSym3.
    for (int part = 0; part < 4; ++part) {
        Setting& symmetry = t.List(display, "ColorDiffSym" + std::to_string(part + 1), ListReader::DisplayInts, "%lu");
        for (int i = 0; i < 12; ++i)
            AddElement(symmetry, d.ColorDiffSym[part * 12 + i], white);
    }
    AddElements(t.List(display, "ColorDiffBrav", ListReader::DisplayInts, "%lu"), d.ColorDiffBrav, {}, white);
    AddElements(t.List(display, "ColorDiffCell", ListReader::DisplayInts, "%lu"), d.ColorDiffCell, {}, white);
    // These are COLORREF values with red in the lowest byte, so the sequence begins red, blue,
    // green, yellow, magenta, cyan. They are doubles to match the default parameter of AddElement.
    const double wyckoff[27] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0080FF,
                                0x8000FF, 0x80FF00, 0xFF8000, 0x004080, 0x808040, 0x800080, 0x404080,
                                0x008000, 0xFF8080, 0x008080, 0xFF80FF, 0x80FFFF, 0xFFFF80, 0xFFC0C0,
                                0xC0C0FF, 0xC0FFC0, 0x8080FF, 0xFF40C0, 0xFFC040, 0x40FF5C};
    // A pointer rather than a reference, because the loop switches to a second list halfway. The
    // first pass sets it before it is used.
    Setting* wyckoffList = nullptr;
    for (int i = 0; i < 27; ++i) {
        // Starts a new key at index 0 and at index 14: ColorDiffWyck1 receives fields 0 to 13 and
        // ColorDiffWyck2 fields 14 to 26. No other setting is declared while a list is being
        // filled, so the pointer stays valid.
        if (i == 0 || i == 14)
            wyckoffList = &t.List(display, i ? "ColorDiffWyck2" : "ColorDiffWyck1", ListReader::DisplayInts, "%lu");
        AddElement(*wyckoffList, d.ColorDiffWyck[i], wyckoff[i]);
    }
    // No leading values and no filler given, so each element defaults to 0.
    AddElements(t.List(display, "ColorDiffCellRange", ListReader::Ints, "%d"), d.ColorDiffCellRange, {});
    // Array places after the five listed values, if there are any, default to 0.
    AddElements(t.List(display, "View", ListReader::Ints, "%d"), d.View, {1, 5, 0, 0, 0});
    AddElements(t.List(display, "ClinoAngles", ListReader::Floats, "%4.2f"), d.ClinoAngles, {-10.0, 15.0, -10.0, 15.0});
    AddElements(t.List(display, "Histogram", ListReader::DisplayInts, "%lu"), d.Histogram, {}, white);
    t.Float(display, "HistoMaxDist", d.HistoMaxDist, 5.0, "%5.3f");
    t.Number(display, "HistoStatistics", d.HistoStatistics, 0);

    auto& roll = t.conf.RocknRoll;
    t.Number("RocknRoll", "RollingAxes", roll.RollingAxes, 2);
    t.Number("RocknRoll", "RockingAxis", roll.RockingAxis, 0);
    // The PerSecond rule converts between the stored rate per second and the field's rate per
    // millisecond, so a stored 5.00 is held as 0.005. Stored unconverted, 0.005 would not survive
    // the two decimals of the format.
    AddElements(t.List("RocknRoll", "RollingDeltas", ListReader::Floats, "%4.2f"), roll.RollingDeltas,
                {0.0, 0.005, 0.0}, 0, ElementRule::PerSecond);
    AddElements(t.List("RocknRoll", "RockingAngles", ListReader::Floats, "%4.2f"), roll.RockingAngles, {0.0, 0.0});

    // One format for each of the seven speeds, shared by Tracking and Stepping. The sixth has four
    // decimals because its values are small; the Stepping defaults end in "0.0500,5.000". A change
    // in the number of speeds has to be made here and in both default lists.
    const char* speeds = "%4.2f,%4.2f,%4.2f,%4.2f,%4.2f,%6.4f,%5.3f";
    t.Number("Tracking", "LastMode", t.conf.Tracking.LastMode, 0);
    AddElements(t.List("Tracking", "Speeds", ListReader::Floats, speeds), t.conf.Tracking.Speeds,
                {10.0, 10.0, 10.0, 1.0, 1.0, 0.1, 1.0});
    // OnOff brings a stored value such as 5 back to 1 right after the read.
    t.Number("Tracking", "HideCursor", t.conf.Tracking.HideCursor, 0, OnOff);
    AddElements(t.List("Stepping", "Speeds", ListReader::Floats, speeds), t.conf.Stepping.Speeds,
                {1.0, 1.0, 1.0, 1.0, 1.0, 0.05, 5.0});

    // Belongs to the Display section but is declared after Stepping, and since table order is load
    // order, it is read last in this group.
    Setting& grid = t.List(display, "Grid", ListReader::Floats, "%d,%d,%d,%4.2f,%4.2f");
    // NonZero tests the element without truncating it, so a stored 0.4 turns the grid on, whereas
    // the Switch rule used by the other lists would turn it off.
    AddElement(grid, d.Grid.On, 0, ElementRule::NonZero);
    AddElement(grid, d.Grid.Unit, 0);
    AddElement(grid, d.Grid.Origin, 0);
    AddElement(grid, d.Grid.SpacingAngstrom, 1.0);
    AddElement(grid, d.Grid.SpacingCm, 1.0);
}

// Declares the sections from AtomLabel to Legend. Labels and the two coordinate-system-like
// objects go through the shared helpers above; user texts, polyhedra and cell edges are spelled
// out because their keys differ.
void AddObjectSettings(SettingsTable& t)
{
    AddLabelSettings(t, "AtomLabel", t.conf.AtomLabel);
    t.Number("AtomLabel", "UseAtomColor", t.conf.AtomLabel.UseAtomColor, 0);
    AddLabelSettings(t, "BondLabel", t.conf.BondLabel);
    t.Number("BondLabel", "UseBondColor", t.conf.BondLabel.UseBondColor, 0);

    // Not declared with AddLabelSettings: a user text has a position of two values and lacks the
    // Content, Format, Align and Flags keys.
    auto& text = t.conf.UserText;
    AddElements(t.List("UserText", "Position", ListReader::Floats, "%5.3f"), text.Position, {0.0, 0.0});
    t.Float("UserText", "Size", text.Size, 0.5, "%5.3f");
    t.Number("UserText", "FontAttributes", text.FontAttributes, 0);
    t.Colour("UserText", "Color", text.Color, kNoColor);
    t.Text("UserText", "FontName", text.FontName, "Arial");
    t.Number("UserText", "Update", text.Update, 0);
    t.Number("UserText", "AsField", text.AsField, 0);

    auto& p = t.conf.Polyhedra;
    const char* polyhedra = "Polyhedra";
    t.Number(polyhedra, "Style", p.Style, 2);
    t.Number(polyhedra, "Edge", p.Edge, 1);
    t.Number(polyhedra, "Fill", p.Fill, 1);
    t.Colour(polyhedra, "FillColor", p.FillColor, kNoColor);
    t.Colour(polyhedra, "EdgeColor", p.EdgeColor, kNoColor);
    t.Colour(polyhedra, "HatchColor", p.HatchColor, kNoColor);
    t.Float(polyhedra, "EdgeThick", p.EdgeThick, 0.0, "%5.3f");
    t.Float(polyhedra, "FrontAngle", p.FrontAngle, 60.0, "%5.3f");
    t.Number(polyhedra, "HatchWhat", p.HatchWhat, 0);
    t.Number(polyhedra, "HatchPen", p.HatchPen, 1);
    t.Float(polyhedra, "HatchDist", p.HatchDist, 0.5, "%5.3f");
    t.Float(polyhedra, "HatchThick", p.HatchThick, 0.0, "%5.3f");
    t.Float(polyhedra, "HatchLambda", p.HatchLambda, 1.0, "%5.3f");
    AddElements(t.List(polyhedra, "SpecularReflectivity", ListReader::Floats, "%5.3f"), p.SpecularReflectivity,
                {1.0, 1.0, 1.0});
    AddElements(t.List(polyhedra, "EmissiveReflectivity", ListReader::Floats, "%5.3f"), p.EmissiveReflectivity,
                {0.0, 0.0, 0.0});
    t.Float(polyhedra, "Transparency", p.Transparency, 1.0, "%5.3f");
    t.Number(polyhedra, "Shininess", p.Shininess, 128);
    t.Number(polyhedra, "UseAtomColor", p.UseAtomColor, 1);
    t.Number(polyhedra, "SphereType", p.SphereType, 0);
    AddElements(t.List(polyhedra, "FixedSphere", ListReader::Floats, "%5.3f"), p.FixedSphere, {0.0, 2.5});
    t.Float(polyhedra, "Epsilon", p.Epsilon, 1.0, "%5.3f");
    t.Number(polyhedra, "UpdateDesigns", p.UpdateDesigns, 1);
    t.Number(polyhedra, "BackFaceDarkening", p.BackFaceDarkening, 1);
    t.Number(polyhedra, "ShowBonds", p.ShowBonds, 0);
    t.Float(polyhedra, "LigandFactor", p.LigandFactor, 0.3, "%5.3f");

    auto& edges = t.conf.CellEdges;
    // Whole numbers, unlike the fractional Build/CellRange: three lower limits of 0, then three
    // upper limits of 1.
    AddElements(t.List("CellEdges", "Range", ListReader::Ints, "%d"), edges.Range, {0, 0, 0, 1, 1, 1});
    t.Colour("CellEdges", "Color", edges.Color, kNoColor);
    t.Number("CellEdges", "Pen", edges.Pen, 1);
    t.Float("CellEdges", "Thickness", edges.Thickness, 0.0, "%5.3f");

    // The braces fill CoordSystemDefaults in member order: type 128, align 1, position (1.5,
    // -1.5), size 1.0 by 0.4, thickness 0.01. The legend below reads the same way, with type 0 and
    // align 4.
    AddCoordSystemSettings(t, "CoordSystem", t.conf.CoordSystem, {128, 1, {1.5, -1.5}, {1.0, 0.4}, 0.01});
    AddCoordSystemSettings(t, "Legend", t.conf.Legend, {0, 4, {-0.05, 0.05}, {0.25, 0.4}, 0.05});
}
