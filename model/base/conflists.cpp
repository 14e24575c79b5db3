// The layouts of the program's lists and of the dialogs that remember their place.
#include "confsettings.h"

namespace {

// The list kinds the pane knows; anything else shows the default kind.
int ListKind(int value)
{
    // The whole chain of tests is the condition, as ?: binds more loosely than ||. So 3 and 101
    // pass unchanged, while 6, 99 and -1 become 100. Keep the fallback equal to the default given
    // for ListView/Type, and extend the test when a kind is added, or its saved value is lost on
    // the next load.
    return (value >= 0 && value <= 5) || value == 100 || value == 101 ? value : 100;
}

// Declares a whole int array under one key. N is deduced from the field, so the array decides how
// many values are stored: missing defaults are filled with rest, and surplus ones are dropped
// without an error.
template <size_t N>
void IntList(SettingsTable& t, const char* section, const char* key, int (&fields)[N],
             std::initializer_list<double> leading, double rest = 0)
{
    // The null format makes the save use WriteProfileIntList instead of formatted text.
    AddElements(t.List(section, key, ListReader::Ints, nullptr), fields, leading, rest);
}

// Stores a rectangle under the key Position as left, top, right, bottom, all 0 by default. The
// section is the only thing that separates one dialog's rectangle from another's, so it can be
// used once per section.
void RectList(SettingsTable& t, const char* section, RECT& rect)
{
    Setting& position = t.List(section, "Position", ListReader::Ints, nullptr);
    AddElement(position, rect.left, 0);
    AddElement(position, rect.top, 0);
    AddElement(position, rect.right, 0);
    AddElement(position, rect.bottom, 0);
}

// The counterpart for dialogs that keep only a corner: also under Position, but with two values
// and written through a format.
void PointList(SettingsTable& t, const char* section, POINT& point)
{
    Setting& position = t.List(section, "Position", ListReader::Ints, "%d,%d");
    AddElement(position, point.x, 0);
    AddElement(position, point.y, 0);
}

}  // namespace

// Declares the sections from ListView to FileSearchWhatDlg. The column lists carry no names for
// their values, so inserting a column in the middle makes an existing profile assign its saved
// widths to the wrong columns.
void AddListSettings(SettingsTable& t)
{
    auto& l = t.conf.ListView;
    // ListKind runs right after the read, so a number from the profile that is not a known kind
    // never stays in the field.
    t.Number("ListView", "Type", l.Type, 100, ListKind);
    IntList(t, "ListView", "ParmListFormat", l.ParmListFormat, {40, 28, 40, 40, 28, 28, 0, 76, 76, 76, 56});
    IntList(t, "ListView", "AtomListFormat", l.AtomListFormat, {44, 48, 0, 128, 76, 72, 80});
    IntList(t, "ListView", "BondListFormat", l.BondListFormat, {64, 72, 84, 0, 0, 0, 72, 84, 0, 0, 0, 64});
    IntList(t, "ListView", "AtomTypeListFormat", l.AtomTypeListFormat, {84, 62, 56, 60, 78});
    IntList(t, "ListView", "BondTypeListFormat", l.BondTypeListFormat, {80, 64, 68, 56, 52, 52});
    IntList(t, "ListView", "PolyhedronListFormat", l.PolyhedronListFormat, {52, 60, 60, 56, 40, 48, 60});
    IntList(t, "ListView", "ReflectionListFormat", l.ReflectionListFormat,
            {52, 60, 60, 60, 60, 60, 60, 24, 24, 24, 32});
    IntList(t, "ListView", "IntensityListFormat", l.IntensityListFormat, {52, 60, 60, 60});
    IntList(t, "ListView", "PeakListFormat", l.PeakListFormat, {52, 60, 60, 60, 60});
    IntList(t, "ListView", "ConfigurationListFormat", l.ConfigurationListFormat, {52, 32, 34, 52, 70, 40, 80, 84});
    // Empty braces and the default filler set all elements to 0.
    IntList(t, "ListView", "Sort", l.Sort, {});
    t.Number("ListView", "ExStyle", l.ExStyle, 48);
    t.Number("ListView", "CfgListExStyle", l.CfgListExStyle, 49);

    auto& d = t.conf.DistAngView;
    AddElements(t.List("DistAngView", "Distances", ListReader::Floats, "%5.3f"), d.Distances, {0.0, 2.5});
    AddElements(t.List("DistAngView", "Angles", ListReader::Floats, "%5.3f"), d.Angles, {0.0, 180.0});
    IntList(t, "DistAngView", "ColumnWidths1", d.ColumnWidths1, {60, 60, 0, 80});
    IntList(t, "DistAngView", "ColumnWidths2", d.ColumnWidths2, {60, 60, 0, 60, 0, 64});
    IntList(t, "DistAngView", "ColumnWidths3", d.ColumnWidths3, {60, 60, 0, 64, 60, 0, 64, 64});
    t.Number("DistAngView", "Type", d.Type, 0);
    t.Number("DistAngView", "Code", d.Code, 0);
    t.Number("DistAngView", "Unit", d.Unit, 0);
    t.Number("DistAngView", "CoordCount", d.CoordCount, 0);
    t.Number("DistAngView", "RepeatSymbol1", d.RepeatSymbol1, 0);
    t.Number("DistAngView", "Esd", d.Esd, 0);
    t.Number("DistAngView", "ExStyle", d.ExStyle, 32);

    auto& v = t.conf.DataView;
    t.Number("DataView", "Biblio", v.Biblio, 1);
    t.Number("DataView", "Crystal", v.Crystal, 1);
    t.Number("DataView", "Parms", v.Parms, 1);
    t.Number("DataView", "Therms", v.Therms, 1);
    t.Number("DataView", "SelDistAng", v.SelDistAng, 1);
    t.Number("DataView", "Wyckoff", v.Wyckoff, 1);
    t.Number("DataView", "SiteSymmetry", v.SiteSymmetry, 0);

    auto& m = t.conf.MeasureDlg;
    PointList(t, "MeasureDlg", m.Position);
    // No leading defaults, so the filler gives every column a width of 50, however long the array
    // is. The next two lists work the same way.
    IntList(t, "MeasureDlg", "ColumnWidths1", m.ColumnWidths1, {}, 50);
    IntList(t, "MeasureDlg", "ColumnWidths2", m.ColumnWidths2, {}, 50);
    IntList(t, "MeasureDlg", "ColumnWidths3", m.ColumnWidths3, {}, 50);
    PointList(t, "ObjectInfoDlg", t.conf.ObjectInfoDlg.Position);

    auto& f = t.conf.FileLoadDlg;
    // Holds column identifiers in order, with -1 in the places that are not used. The defaults
    // name columns 0, 4, 11 and 27, the same ones that receive a real width below, so the two
    // lists have to be changed together.
    IntList(t, "FileLoadDlg", "Columns", f.Columns, {0, 4, 11, 27}, -1);
    // Widths are indexed by column identifier.
    Setting& widths = t.List("FileLoadDlg", "ColumnWidths", ListReader::Ints, nullptr);
    for (int column = 0; column < 34; ++column) {
        // Picks the default by identifier, not by place in Columns: column 11 stands third there,
        // but its width of 124 goes into ColumnWidths[11]. The 30 columns without a default width
        // get -1.
        const double width = column == 0 ? 40 : column == 4 ? 56 : column == 11 ? 124 : column == 27 ? 76 : -1;
        AddElement(widths, f.ColumnWidths[column], width);
    }
    t.Number("FileLoadDlg", "Sort", f.Sort, 1);
    t.Number("FileLoadDlg", "ExStyle", f.ExStyle, 32);
    RectList(t, "FileLoadDlg", f.Position);

    auto& s = t.conf.FileSearchDlg;
    t.Number("FileSearchDlg", "ExStyle", s.ExStyle, 32);
    RectList(t, "FileSearchDlg", s.Position);
    t.Number("FileSearchDlg", "SubDir", s.SubDir, 1);
    t.Number("FileSearchDlg", "Foreign", s.Foreign, 1);
    // A run of numbered keys rather than one value: the key is the prefix to which the number is
    // added, and the number of paths is stored under countKey. The field is a string list, so the
    // Int type only fills a required argument. Add returns the new setting, which lets countKey be
    // set in the same statement.
    t.Add("FileSearchDlg", "PreviousPath#", SettingKind::PathList, &s.PreviousPaths, FieldType::Int).countKey =
        "PreviousPathCount";

    // The search criteria are kept as masks, texts and pairs of lower and upper limits.
    auto& w = t.conf.FileSearchWhatDlg;
    const char* what = "FileSearchWhatDlg";
    t.Number(what, "Enable", w.Enable, 0);
    t.Number(what, "TextMask", w.TextMask, 0);
    t.Text(what, "TextFrag", w.TextFrag, "");
    t.Number(what, "ElemMask", w.ElemMask, 0);
    t.Text(what, "Elements", w.Elements, "");
    t.Text(what, "FormulaType", w.FormulaType, "");
    IntList(t, what, "ElemCount", w.ElemCount, {0, 99});
    t.Number(what, "SgrMask", w.SgrMask, 0);
    // There are 230 space groups, so the default limits include them all.
    IntList(t, what, "SgrNo", w.SgrNo, {0, 230});
    t.Text(what, "HMS", w.HMS, "");
    // The 4 in the format is only a minimum width, so the upper limit is stored in full as
    // "999999.0".
    AddElements(t.List(what, "CVol", ListReader::Floats, "%4.1f"), w.CVol, {0.0, 999999.0});
    t.Text(what, "Codes", w.Codes, "");
    t.Text(what, "Date1", w.Date1, "");
    t.Text(what, "Date2", w.Date2, "");
    t.Number(what, "DateType", w.DateType, 0);
}
