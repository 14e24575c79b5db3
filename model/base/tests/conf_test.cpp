/*
 * Checks how the settings object is loaded from and saved to the profile store. ConfSettings
 * describes the settings as a table of section, key, kind, field pointer and default, and the
 * helpers walk it to change, read and compare fields by their declared type. Other tests write raw
 * profile values and look at the typed fields after a load, or save and look at the stored text. A
 * load starts from the defaults, so a setting missing from the profile does not keep its former
 * value. Loading can move the process to another folder and saving records the current one, so the
 * fixture restores it.
 */
#include "model/base/conf.h"
#include "model/base/confsettings.h"

#include "profilefixture.h"

#include "platform/os/system.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// The folder of the whole process, which a load may change and a save stores as
// Files/WorkingDirectory.
CString CurrentFolder()
{
    char folder[1024];
    GetCurrentDirectory(sizeof folder, folder);
    return folder;
}

CString TempFolder()
{
    char folder[MAX_PATH];
    GetTempPath(sizeof folder, folder);
    return folder;
}

// The section is part of the name because keys repeat: Legend and ListView both have a "Type".
std::string Name(const Setting& s)
{
    return std::string(s.section) + "/" + s.key;
}

// Reads a field through its declared type, which must be the real one, since the pointer carries
// no type. A double holds an int, a float or a 32-bit colour exactly, so callers can compare the
// results with plain equality.
double Number(const void* field, FieldType type)
{
    switch (type) {
    case FieldType::Int:
        return *static_cast<const int*>(field);
    case FieldType::Short:
        return *static_cast<const short*>(field);
    case FieldType::Byte:
        return *static_cast<const BYTE*>(field);
    case FieldType::Float:
        return *static_cast<const float*>(field);
    case FieldType::Double:
        return *static_cast<const double*>(field);
    case FieldType::Colour:
        return *static_cast<const COLORREF*>(field);
    }
    return 0;
}

// The counterpart of Number: the value is narrowed to the field's type, and fractions are cut off
// for the integer types.
void SetNumber(void* field, FieldType type, double value)
{
    switch (type) {
    case FieldType::Int:
        *static_cast<int*>(field) = int(value);
        break;
    case FieldType::Short:
        *static_cast<short*>(field) = short(value);
        break;
    case FieldType::Byte:
        *static_cast<BYTE*>(field) = BYTE(value);
        break;
    case FieldType::Float:
        *static_cast<float*>(field) = float(value);
        break;
    case FieldType::Double:
        *static_cast<double*>(field) = value;
        break;
    // The step through a 64-bit integer lets a negative number wrap to its 32-bit pattern, -1 to
    // 0xFFFFFFFF. A direct conversion of a negative double to an unsigned type is undefined.
    case FieldType::Colour:
        *static_cast<COLORREF*>(field) = COLORREF(LONGLONG(value));
        break;
    }
}

// Copies the list from head to tail into a vector, so that one comparison covers length, order and
// content.
std::vector<CString> Paths(const CStringList& list)
{
    std::vector<CString> paths;
    for (POSITION p = list.GetHeadPosition(); p;)
        paths.push_back(list.GetNext(p));
    return paths;
}

// Compares every persisted field of two objects, setting by setting.
void ExpectSameSettings(CConf& a, CConf& b)
{
    // Both tables come from the same function, so index i means the same setting in each and only
    // the field pointers differ.
    const std::vector<Setting> left = ConfSettings(a), right = ConfSettings(b);
    ASSERT_EQ(left.size(), right.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const Setting &x = left[i], &y = right[i];
        switch (x.kind) {
        case SettingKind::Text:
        case SettingKind::WorkingFolder:
        case SettingKind::LoadOnlyPath:
            EXPECT_EQ(*static_cast<CString*>(x.field), *static_cast<CString*>(y.field)) << Name(x);
            break;
        case SettingKind::PathList:
            EXPECT_EQ(Paths(*static_cast<CStringList*>(x.field)), Paths(*static_cast<CStringList*>(y.field)));
            break;
        case SettingKind::List:
        case SettingKind::CustomColours:
            for (size_t e = 0; e < x.elements.size(); ++e)
                EXPECT_EQ(Number(x.elements[e].field, x.elements[e].type),
                          Number(y.elements[e].field, y.elements[e].type))
                    << Name(x) << " element " << e;
            // A plain list is finished after its elements. A custom-colour setting also has a
            // number in its own field, so it goes on to the default case.
            if (x.kind == SettingKind::List)
                break;
            [[fallthrough]];
        default:
            EXPECT_EQ(Number(x.field, x.type), Number(y.field, y.type)) << Name(x);
        }
    }
}

// A value other than the default that survives the stored form and the load rules.
double Changed(double value, FieldType type, ElementRule rule = ElementRule::Plain)
{
    // These elements load as 0 or 1, so the only different value that can come back is the
    // opposite one.
    if (rule == ElementRule::Switch || rule == ElementRule::NonZero)
        return value ? 0 : 1;
    // The stored text is per second with two decimals: "2.50" comes back as exactly this product.
    if (rule == ElementRule::PerSecond)
        return 2.5 * 0.001;
    // Flipping a fixed set of bits gives a different colour whatever the default is, the "no
    // colour" value included.
    if (type == FieldType::Colour)
        return double(COLORREF(LONGLONG(value)) ^ 0x00123456);
    // One decimal is enough to store a half exactly, and the result is always above the old value:
    // 0.05 becomes 1.5 and -999 becomes -997.5.
    if (type == FieldType::Float || type == FieldType::Double)
        return std::floor(value) + 1.5;
    return value + 3;
}

// Gives the settings values that a save and a load should bring back. The default values in the
// table are the starting point, not the current fields.
void ChangeEverySetting(CConf& conf)
{
    for (const Setting& s : ConfSettings(conf)) {
        switch (s.kind) {
        case SettingKind::Number:
            // The load passes the number through onLoad, so the changed value goes through it here
            // too. Otherwise the field could hold a number that the load would correct, and the
            // comparison would fail.
            SetNumber(s.field, s.type,
                      s.onLoad ? s.onLoad(int(Changed(s.defaultNumber, s.type))) : Changed(s.defaultNumber, s.type));
            break;
        case SettingKind::Float:
        case SettingKind::Double:
        case SettingKind::Colour:
            SetNumber(s.field, s.type, Changed(s.defaultNumber, s.type));
            break;
        case SettingKind::Text:
            *static_cast<CString*>(s.field) = s.defaultText + "x";
            break;
        case SettingKind::List:
        case SettingKind::CustomColours:
            for (const ListElement& e : s.elements)
                SetNumber(e.field, e.type, Changed(e.defaultValue, e.type, e.rule));
            break;
        // Two entries let the comparison notice a changed order as well as lost text.
        case SettingKind::PathList:
            static_cast<CStringList*>(s.field)->AddTail("/data/a");
            static_cast<CStringList*>(s.field)->AddTail("/data/b");
            break;
        case SettingKind::WorkingFolder:  // taken from the process on save
        case SettingKind::LoadOnlyPath:  // never written
            break;
        }
    }
    // A save writes as many colours as the count says. All slots have to be in use, or the changed
    // colours past the count would be lost and the comparison would fail.
    conf.Colors.CustomColorCount = CConf::kCustomColors;
}

// Fixture for the settings tests. It adds to ProfileTest a settings object and the return to the
// starting folder, because a load that finds a valid WorkingDirectory moves the whole process
// there.
class ConfTest : public ProfileTest {
protected:
    void TearDown() override { SetCurrentDirectory(startFolder); }

    // Stores one text under a key of a fresh profile and loads it into `conf`.
    void LoadText(const char* section, const char* key, const char* text)
    {
        // Nothing is removed beforehand, so keys written by earlier calls in the same test are
        // loaded again along with this one.
        app.WriteProfileString(section, key, text);
        conf.LoadFromProfile();
    }

    // Declared before conf, and members are built in that order, so the folder is read before the
    // settings object exists.
    const CString startFolder = CurrentFolder();
    CConf conf;
};

TEST_F(ConfTest, DefaultsAreTheTablesValues)
{
    const CString program = GetProgramFolder();
    EXPECT_EQ(conf.Files.WorkingDirectory, program + "Samples");
    EXPECT_EQ(conf.PelorinKernel.TempDir, TempFolder());
    EXPECT_EQ(conf.ParameterFit.TempDir, TempFolder());
    EXPECT_EQ(conf.FindSymmetry.TempDir, TempFolder());
    EXPECT_EQ(conf.DistanceStatistics.DistStatPath, program + "vistrel.dst");
    EXPECT_EQ(conf.AtomLabel.FontName, CString("Arial"));

    // Both sides are widened to double, so a float default needs its f suffix: 0.1f and 0.1 are
    // different doubles. Several neighbouring entries mark where a run of defaults ends, such as
    // Columns[3] = 27 and Columns[4] = -1.
    const std::pair<double, double> numbers[] = {
        {conf.Files.OpenFormat, 1},
        {conf.Application.GraphicsPaneSize, -2},
        {conf.AutoSave.AutoSaveInterval, 20},
        {conf.UndoRedo.MaxCount, 100},
        {conf.Colors.CustomColorCount, 12},
        {conf.Colors.CustomColor[0], 0xFFFFFFFF},
        {conf.Colors.CustomColor[11], 0xC0C0C0},
        {conf.Colors.CustomColor[19], 0x80000000},
        {conf.Display.Model, 2},
        {conf.Display.DepthCueing.On, 1},
        {conf.Display.DepthCueing.Intensity, 0.1f},
        {conf.Display.Ellipsoids.HatchLines, 4},
        {conf.Display.Ellipsoids.HatchDistance, 0.05f},
        {conf.Display.ColorDiffSym[47], 0xFFFFFF},
        {conf.Display.ColorDiffWyck[13], 0x404080},
        {conf.Display.ColorDiffWyck[14], 0x008000},
        {conf.Display.ColorDiffWyck[26], 0x40FF5C},
        {conf.Display.View[1], 5},
        {conf.Display.ClinoAngles[3], 15.0f},
        {conf.RocknRoll.RollingDeltas[1], 0.005f},
        {conf.Stepping.Speeds[5], 0.05f},
        {conf.BondLabel.Color, kNoColor},
        {conf.Polyhedra.Shininess, 128},
        {conf.CellEdges.Range[3], 1},
        {conf.CoordSystem.Type, 128},
        {conf.Legend.Align, 4},
        {conf.Legend.Position[0], -0.05f},
        {conf.Build.MolBoundaries[9], 5.01f},
        {conf.Build.MolBoundaries[16], 5.0f},
        {conf.AutoBuild.Fill, 1},
        {conf.PowderPattern.Lambda[1], 1.544426f},
        {conf.PowderPattern.GridColor, 0xC0C0C0},
        {conf.ListView.ParmListFormat[10], 56},
        {conf.ListView.ParmListFormat[11], 0},
        {conf.ListView.CfgListExStyle, 49},
        {conf.DistAngView.Angles[1], 180.0f},
        {conf.MeasureDlg.ColumnWidths3[9], 50},
        {conf.FileLoadDlg.Columns[3], 27},
        {conf.FileLoadDlg.Columns[4], -1},
        {conf.FileLoadDlg.ColumnWidths[11], 124},
        {conf.FileLoadDlg.ColumnWidths[12], -1},
        {conf.FileSearchWhatDlg.SgrNo[1], 230},
        {conf.FileSearchWhatDlg.CVol[1], 999999.0f},
        {conf.PelorinKernel.ProgressDlgPosition.y, -999},
        {conf.FindSymmetry.TolRpsy, 1.0f},
    };
    for (size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(numbers[i].first, numbers[i].second) << "entry " << i;
}

TEST_F(ConfTest, LoadFromEmptyProfileEqualsDefaults)
{
    // Changing the fields first makes the load prove that it puts defaults back; on an untouched
    // object a load that did nothing would pass.
    ChangeEverySetting(conf);
    conf.LoadFromProfile();
    CConf defaults;
    ExpectSameSettings(conf, defaults);
}

TEST_F(ConfTest, SaveWritesEveryKeyInItsStoredKind)
{
    conf.SaveToProfile();
    // Keys per section when the defaults are saved (twelve user colours, no search folder).
    const std::map<std::string, size_t> counts = {
        {"Files", 15},
        {"Application", 7},
        {"Upwell", 2},
        {"Desktop", 2},
        {"AutoSave", 2},
        {"UndoRedo", 2},
        {"Display", 45},
        {"RocknRoll", 4},
        {"Tracking", 3},
        {"Stepping", 1},
        {"Build", 17},
        {"AutoBuild", 9},
        {"Colors", 13},
        {"AtomLabel", 11},
        {"BondLabel", 11},
        {"UserText", 7},
        {"Polyhedra", 25},
        {"CellEdges", 4},
        {"CoordSystem", 9},
        {"Legend", 9},
        {"AtomTypes", 3},
        {"BondTypes", 2},
        {"EditParms", 4},
        {"ListView", 14},
        {"DistAngView", 12},
        {"DataView", 7},
        {"MeasureDlg", 4},
        {"ObjectInfoDlg", 1},
        {"FileLoadDlg", 5},
        {"FileSearchDlg", 5},
        {"FileSearchWhatDlg", 15},
        {"AutoFormat", 2},
        {"PowderPattern", 40},
        {"Pelorin-Kernel", 6},
        {"ResultsReport", 2},
        {"Parameter-Fit", 3},
        {"FindSymmetry", 5},
        {"Distance-Statistics", 0},
    };
    for (const auto& [section, count] : counts)
        EXPECT_EQ(app.EnumProfileValues(section.c_str()).size(), count) << section;

    std::map<std::string, ProfileKind> kinds;
    for (const auto& [section, count] : counts)
        for (const ProfileValueInfo& value : app.EnumProfileValues(section.c_str()))
            kinds[section + "/" + value.name.GetString()] = value.kind;
    for (const Setting& s : ConfSettings(conf)) {
        // The kinds left out do not store one value under their own key in the ordinary way. The
        // working folder is checked separately below.
        if (s.kind != SettingKind::Number && s.kind != SettingKind::Text && s.kind != SettingKind::List &&
            s.kind != SettingKind::Float && s.kind != SettingKind::Colour && s.kind != SettingKind::Double)
            continue;
        // This has to stop the test when the key is missing, because the lookup in the next check
        // would otherwise insert an entry with a default kind.
        ASSERT_TRUE(kinds.count(Name(s))) << Name(s);
        // Whole numbers are stored as numbers; floats, doubles, colours and lists go in as text.
        EXPECT_EQ(kinds[Name(s)], s.kind == SettingKind::Number ? ProfileKind::Number : ProfileKind::Text) << Name(s);
    }
    EXPECT_EQ(kinds["Files/WorkingDirectory"], ProfileKind::Text);
    EXPECT_EQ(app.GetProfileString("Files", "WorkingDirectory"), CurrentFolder());
}

TEST_F(ConfTest, EverySettingSurvivesSaveAndLoad)
{
    // The changed values differ from the defaults wherever the load rules allow, so a key that is
    // not saved or not read shows up as a default in the second object.
    ChangeEverySetting(conf);
    conf.SaveToProfile();
    CConf loaded;
    loaded.LoadFromProfile();
    ExpectSameSettings(conf, loaded);
    EXPECT_EQ(loaded.Files.WorkingDirectory, CurrentFolder());
}

// Copies a saved profile into an ini file with all values as text, then compares the settings
// loaded from each.
TEST_F(ConfTest, OlderVersionsIniGivesTheSameSettings)
{
    ChangeEverySetting(conf);
    conf.SaveToProfile();
    CConf fromRegistry;
    fromRegistry.LoadFromProfile();

    // The older versions kept every value as text.
    const std::string ini = (std::filesystem::current_path() / "Pelorin.ini").string();
    // A file left by an earlier run would add its own keys to the copy.
    std::filesystem::remove(ini);
    CProfileStore& store = CProfileStore::At(ini, CProfileStore::Ini);
    std::set<std::string> sections;
    // The set reduces the table to one entry per section, so that no section is copied twice.
    for (const Setting& s : ConfSettings(conf))
        sections.insert(s.section);
    for (const std::string& section : sections) {
        for (const ProfileValueInfo& value : app.EnumProfileValues(section.c_str())) {
            CString text;
            if (value.kind == ProfileKind::Number)
                text.Format("%d", int(app.GetProfileInt(section.c_str(), value.name, 0)));
            else
                text = app.GetProfileString(section.c_str(), value.name);
            ASSERT_TRUE(store.WriteText(section.c_str(), value.name, text));
        }
    }
    // With the first profile gone, the values in fromIni can only come from the ini file or the
    // defaults.
    std::filesystem::remove(app.GetProfileStore().Path());
    UseIniFile(ini);
    CConf fromIni;
    fromIni.LoadFromProfile();
    ExpectSameSettings(fromIni, fromRegistry);
    std::filesystem::remove(ini);
}

TEST_F(ConfTest, WholeNumbersAreCorrectedOnLoad)
{
    struct Case {
        const char* section;
        const char* key;
        int stored;
        int expected;
        int* field;
    };
    // MaxCount is brought into its range at either end, 1 to 2 and 500 to 100. HideCursor turns
    // any non-zero number into 1. A list type that is not accepted becomes 100, even 102, right
    // beside the valid 101. The pointers lead into conf, so each load changes what they show.
    const Case cases[] = {
        {"UndoRedo", "MaxCount", 1, 2, &conf.UndoRedo.MaxCount},
        {"UndoRedo", "MaxCount", 500, 100, &conf.UndoRedo.MaxCount},
        {"UndoRedo", "MaxCount", 37, 37, &conf.UndoRedo.MaxCount},
        {"Tracking", "HideCursor", 5, 1, &conf.Tracking.HideCursor},
        {"Tracking", "HideCursor", 0, 0, &conf.Tracking.HideCursor},
        {"ListView", "Type", 7, 100, &conf.ListView.Type},
        {"ListView", "Type", 102, 100, &conf.ListView.Type},
        {"ListView", "Type", 110, 100, &conf.ListView.Type},
        {"ListView", "Type", -1, 100, &conf.ListView.Type},
        {"ListView", "Type", 5, 5, &conf.ListView.Type},
        {"ListView", "Type", 101, 101, &conf.ListView.Type},
        {"ListView", "CfgListExStyle", 1, 1, &conf.ListView.CfgListExStyle},
        {"ListView", "ExStyle", 1, 1, &conf.ListView.ExStyle},
        {"Colors", "CustomColorCount", 25, 20, &conf.Colors.CustomColorCount},
    };
    for (const Case& c : cases) {
        // Each case starts without a profile file, so a number stored by the case before cannot
        // take part in the load.
        std::filesystem::remove(app.GetProfileStore().Path());
        app.WriteProfileInt(c.section, c.key, c.stored);
        conf.LoadFromProfile();
        EXPECT_EQ(*c.field, c.expected) << c.section << "/" << c.key << " " << c.stored;
    }
    // Two style keys are separate fields.
    app.WriteProfileInt("ListView", "CfgListExStyle", 1);
    app.WriteProfileInt("ListView", "ExStyle", 48);
    conf.LoadFromProfile();
    EXPECT_EQ(conf.ListView.ExStyle, 48);
    EXPECT_EQ(conf.ListView.CfgListExStyle, 1);

    // The corrected value is what the next save writes.
    std::filesystem::remove(app.GetProfileStore().Path());
    app.WriteProfileInt("UndoRedo", "MaxCount", 500);
    conf.LoadFromProfile();
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileInt("UndoRedo", "MaxCount", 0), 100u);
}

TEST_F(ConfTest, ShortAndByteNumbersAreWidenedAndNarrowed)
{
    // 200 would turn into -56 in a signed byte, and -7 would turn into a large positive number if
    // its sign were lost, so the two values test narrowing in both directions.
    app.WriteProfileInt("Display", "Model", 3);
    app.WriteProfileInt("Polyhedra", "Shininess", 200);
    app.WriteProfileInt("Legend", "Type", -7);
    conf.LoadFromProfile();
    EXPECT_EQ(conf.Display.Model, 3);
    EXPECT_EQ(conf.Polyhedra.Shininess, 200);
    EXPECT_EQ(conf.Legend.Type, -7);
    // Removing the file makes sure that the numbers read below were written by the save and are
    // not the ones stored above.
    std::filesystem::remove(app.GetProfileStore().Path());
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileInt("Polyhedra", "Shininess", 0), 200u);
    // GetProfileInt returns an unsigned number; the cast back to int recovers the sign.
    EXPECT_EQ(int(app.GetProfileInt("Legend", "Type", 0)), -7);
}

TEST_F(ConfTest, MixedListsFollowTheirElementRules)
{
    // A whole-number element is cut off, not rounded: 2.7 gives 2.
    LoadText("Display", "SuperImpose", "2.7,0.5");
    EXPECT_EQ(conf.Display.SuperImpose.Mode, 2);
    EXPECT_EQ(conf.Display.SuperImpose.Factor, 0.5f);

    // This switch is cut to a whole number before it is tested: 0.5 becomes 0 and is off, while
    // -3.2 becomes -3 and is on.
    LoadText("Display", "DepthCueing", "0.5,0.1");
    EXPECT_EQ(conf.Display.DepthCueing.On, 0);
    LoadText("Display", "DepthCueing", "-3.2");
    EXPECT_EQ(conf.Display.DepthCueing.On, 1);
    EXPECT_EQ(conf.Display.DepthCueing.Intensity, 0.1f);

    // Here 0.5 means on, because this element tests the number itself and does not cut it first.
    // The two rules must stay separate.
    LoadText("Display", "Grid", "0.5,1,2,1,1");
    EXPECT_EQ(conf.Display.Grid.On, 1);
    EXPECT_EQ(conf.Display.Grid.Unit, 1);
    EXPECT_EQ(conf.Display.Grid.Origin, 2);

    // Three of the five elements are given; the hatch values keep their defaults.
    LoadText("Display", "Ellipsoids", "1,50,1");
    EXPECT_EQ(conf.Display.Ellipsoids.On, 1);
    EXPECT_EQ(conf.Display.Ellipsoids.Probability, 50.0f);
    EXPECT_EQ(conf.Display.Ellipsoids.Options, 1);
    EXPECT_EQ(conf.Display.Ellipsoids.HatchLines, 4);
    EXPECT_EQ(conf.Display.Ellipsoids.HatchDistance, 0.05f);

    // Byte elements keep the low eight bits: 258 - 256 = 2, and -1 becomes 255. The missing fourth
    // element stays at 0.
    LoadText("Display", "ColorDiffCellRange", "1,258,-1");
    EXPECT_EQ(conf.Display.ColorDiffCellRange[0], 1);
    EXPECT_EQ(conf.Display.ColorDiffCellRange[1], 2);
    EXPECT_EQ(conf.Display.ColorDiffCellRange[2], 255);
    EXPECT_EQ(conf.Display.ColorDiffCellRange[3], 0);

    // The colours of this array are spread over several keys, and this one starts at element 12.
    // The largest unsigned number must survive as "no colour", and element 14, which the text does
    // not reach, stays white.
    LoadText("Display", "ColorDiffSym2", "255,4294967295");
    EXPECT_EQ(conf.Display.ColorDiffSym[12], 255u);
    EXPECT_EQ(conf.Display.ColorDiffSym[13], kNoColor);
    EXPECT_EQ(conf.Display.ColorDiffSym[14], 0xFFFFFFu);
}

TEST_F(ConfTest, RotationSpeedsAreHeldPerMillisecond)
{
    // The text gives speeds per second and the field holds them per millisecond, so 5.00 is held
    // as 0.005 and saved as 5.00 again. The expected values use the product in double, narrowed
    // afterwards, to match the field bit for bit.
    LoadText("RocknRoll", "RollingDeltas", "0.00,5.00,0.00");
    EXPECT_EQ(conf.RocknRoll.RollingDeltas[1], float(5.0 * 0.001));
    LoadText("RocknRoll", "RollingDeltas", "12.5");
    EXPECT_EQ(conf.RocknRoll.RollingDeltas[0], float(12.5 * 0.001));
    EXPECT_EQ(conf.RocknRoll.RollingDeltas[1], float(5.0 * 0.001));  // the default, converted once
    conf.RocknRoll.RollingDeltas[0] = 0;
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileString("RocknRoll", "RollingDeltas"), CString("0.00,5.00,0.00"));
}

TEST_F(ConfTest, WavelengthsNotAboveZeroAreUndefined)
{
    // A zero wavelength becomes the undefined value -999, not the default. In the second load the
    // missing element does take its default, 1.544426.
    LoadText("PowderPattern", "Lambda", "0,1.5");
    EXPECT_EQ(conf.PowderPattern.Lambda[0], -999.0f);
    EXPECT_EQ(conf.PowderPattern.Lambda[1], 1.5f);
    LoadText("PowderPattern", "Lambda", "1.54");
    EXPECT_EQ(conf.PowderPattern.Lambda[0], 1.54f);
    EXPECT_EQ(conf.PowderPattern.Lambda[1], 1.544426f);
}

// A list may be shorter than its array. Elements are filled from the front and the rest hold their
// defaults: six numbers set MolBoundaries 0 to 5, and element 6 stays at -0.01.
TEST_F(ConfTest, ShortListsChangeOnlyTheirLeadingElements)
{
    LoadText("Build", "MolBoundaries", "0,0,0,2,2,2");
    EXPECT_EQ(conf.Build.MolBoundaries[5], 2.0f);
    EXPECT_EQ(conf.Build.MolBoundaries[6], -0.01f);
    EXPECT_EQ(conf.Build.MolBoundaries[16], 5.0f);

    LoadText("Pelorin-Kernel", "ProgressDlgPosition", "5");
    EXPECT_EQ(conf.PelorinKernel.ProgressDlgPosition.x, 5);
    EXPECT_EQ(conf.PelorinKernel.ProgressDlgPosition.y, -999);

    LoadText("Pelorin-Kernel", "DumScatterX", "1.5,2.5");
    EXPECT_EQ(conf.PelorinKernel.DumScatterX[1], 2.5);
    EXPECT_EQ(conf.PelorinKernel.DumScatterX[2], 0.0);

    // The fifth column is -1 by default, so this text reaches one element past the default
    // columns.
    LoadText("FileLoadDlg", "Columns", "3,5,7,9,2");
    EXPECT_EQ(conf.FileLoadDlg.Columns[4], 2);
    EXPECT_EQ(conf.FileLoadDlg.Columns[5], -1);
    EXPECT_EQ(conf.FileLoadDlg.Columns[33], -1);

    LoadText("FileSearchDlg", "Position", "10,20,300,400");
    EXPECT_EQ(conf.FileSearchDlg.Position.left, 10);
    EXPECT_EQ(conf.FileSearchDlg.Position.bottom, 400);
}

TEST_F(ConfTest, SingleValuesFromText)
{
    // Reading stops at the first character that is not part of the number, so "1.5dpi" gives 1.5
    // and "255x" gives 255. Text without a number, such as "wide", leaves the default. A font name
    // is taken whole, with its blank.
    LoadText("Files", "BitmapDpi", "1.5dpi");
    EXPECT_EQ(conf.Files.BitmapDpi, 1.5f);
    LoadText("FindSymmetry", "TolS", "wide");
    EXPECT_EQ(conf.FindSymmetry.TolS, 0.5f);
    LoadText("AtomLabel", "Color", "4294967295");
    EXPECT_EQ(conf.AtomLabel.Color, kNoColor);
    LoadText("Polyhedra", "EdgeColor", "255x");
    EXPECT_EQ(conf.Polyhedra.EdgeColor, 255u);
    LoadText("BondLabel", "FontName", "Helvetica Neue");
    EXPECT_EQ(conf.BondLabel.FontName, CString("Helvetica Neue"));
}

TEST_F(ConfTest, StoredFormsFollowTheTables)
{
    conf.PowderPattern.Lambda[0] = 1.5405980f;
    conf.Display.BackgroundColor = kNoColor;
    conf.Display.Lighting.On = 0;
    conf.SaveToProfile();
    // The exact texts pin down the number format of each key. The same kind of value can differ by
    // section: CellRange has four decimals under AutoBuild and three under Build. Some lists mix
    // formats, and user colours are written as eight hexadecimal digits while other colours are
    // decimal.
    const struct {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"AutoBuild", "CellRange", "-0.0100,-0.0100,-0.0100,1.0100,1.0100,1.0100"},
        {"Build", "CellRange", "-0.010,-0.010,-0.010,1.010,1.010,1.010"},
        {"PowderPattern", "Lambda", "1.540598,1.544426"},
        {"Display", "BackgroundColor", "4294967295"},
        {"Display", "Lighting", "0,0.500,1.000,1.000,1.000"},
        {"Display", "Ellipsoids", "0,50.000,0,4,0.050"},
        {"Display", "ColorDiffCell", "16777215,16777215"},
        {"Display", "ColorDifferentiation", "0,0"},
        {"Tracking", "Speeds", "10.00,10.00,10.00,1.00,1.00,0.1000,1.000"},
        {"FileSearchWhatDlg", "CVol", " 0.0,999999.0"},
        {"Pelorin-Kernel", "ProgressDlgPosition", "-999,-999"},
        {"Pelorin-Kernel", "DumScatterN", "0.0000000"},
        {"FileLoadDlg", "Position", "0,0,0,0"},
        {"Colors", "CustomColor0", "FFFFFFFF"},
        {"Colors", "CustomColor11", "00C0C0C0"},
        {"Files", "BitmapDpi", "0.00"},
        {"PowderPattern", "RadiationRatio", "0.4000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.GetProfileString(c.section, c.key), CString(c.text)) << c.section << "/" << c.key;
    EXPECT_EQ(app.GetProfileString("Pelorin-Kernel", "DumScatterX"),
              CString("0.0000000,0.0000000,0.0000000,0.0000000,0.0000000,0.0000000,0.0000000,0.0000000,0.0000000"));
    // Twelve colours are in use, so CustomColor11 is the last one written. "none" is the answer
    // for an absent key, which tells it apart from a stored text.
    EXPECT_EQ(app.GetProfileString("Colors", "CustomColor12", "none"), CString("none"));
}

TEST_F(ConfTest, UserColoursFollowTheirCount)
{
    // The count is limited to 20, the number of slots, so the 21st stored colour has nowhere to go
    // and must not be read into the array.
    app.WriteProfileInt("Colors", "CustomColorCount", 25);
    for (int i = 0; i < 21; ++i)
        app.WriteProfileString("Colors", ("CustomColor" + std::to_string(i)).c_str(), "0000ABCD");
    app.WriteProfileString("Colors", "CustomColor3", "zz");
    conf.LoadFromProfile();
    EXPECT_EQ(conf.Colors.CustomColorCount, 20);
    EXPECT_EQ(conf.Colors.CustomColor[19], 0xABCDu);
    EXPECT_EQ(conf.Colors.CustomColor[3], 0x0000FFu);  // not hexadecimal: the default

    std::filesystem::remove(app.GetProfileStore().Path());
    // With a count of 0 the stored CustomColor0 is ignored and slot 0 keeps its default. The save
    // that follows writes the count and no colours, which leaves one key in the section.
    app.WriteProfileInt("Colors", "CustomColorCount", 0);
    app.WriteProfileString("Colors", "CustomColor0", "00000001");
    conf.LoadFromProfile();
    EXPECT_EQ(conf.Colors.CustomColor[0], kNoColor);
    std::filesystem::remove(app.GetProfileStore().Path());
    conf.SaveToProfile();
    EXPECT_EQ(app.EnumProfileValues("Colors").size(), 1u);
}

TEST_F(ConfTest, SearchFoldersKeepTheirStoredOrder)
{
    // The list is stored as a count and numbered keys starting at #0; the load follows the
    // numbers, so the order of the list is kept.
    app.WriteProfileInt("FileSearchDlg", "PreviousPathCount", 2);
    app.WriteProfileString("FileSearchDlg", "PreviousPath#0", "/data/A");
    app.WriteProfileString("FileSearchDlg", "PreviousPath#1", "/data/B");
    conf.LoadFromProfile();
    EXPECT_EQ(Paths(conf.FileSearchDlg.PreviousPaths), (std::vector<CString>{"/data/A", "/data/B"}));
    conf.FileSearchDlg.PreviousPaths.AddTail("/data/C");
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileInt("FileSearchDlg", "PreviousPathCount", 0), 3u);
    EXPECT_EQ(app.GetProfileString("FileSearchDlg", "PreviousPath#0"), CString("/data/A"));
    EXPECT_EQ(app.GetProfileString("FileSearchDlg", "PreviousPath#2"), CString("/data/C"));
    // Loading into a list that already holds the three folders must still give three, so the load
    // replaces the entries and does not add to them.
    conf.LoadFromProfile();
    EXPECT_EQ(Paths(conf.FileSearchDlg.PreviousPaths), (std::vector<CString>{"/data/A", "/data/B", "/data/C"}));
}

// A count beyond the entries stored is a damaged profile: the list keeps its default.
TEST_F(ConfTest, SearchFolderCountBeyondTheStoredEntriesLeavesTheListEmpty)
{
    const size_t before = HeadlessPrompt().Messages().size();
    // Covers counts just above the entries stored, far above them, at both ends of the int range
    // and below zero. None may lead to a partly filled list or to a loop of that length, so the
    // valid entry #0 is dropped too.
    for (const int count : {3, 1000000, 2147483647, -1, -2147483647 - 1}) {
        app.WriteProfileInt("FileSearchDlg", "PreviousPathCount", count);
        app.WriteProfileString("FileSearchDlg", "PreviousPath#0", "/data/A");
        conf.LoadFromProfile();
        EXPECT_EQ(conf.FileSearchDlg.PreviousPaths.GetCount(), 0) << count;
    }
    // Five damaged loads add a single message between them, so the user is not told again for each
    // load.
    EXPECT_EQ(HeadlessPrompt().Messages().size(), before + 1);
}

TEST_F(ConfTest, WorkingFolderIsEnteredWhenItExists)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "work folder";
    std::filesystem::create_directories(folder);
    LoadText("Files", "WorkingDirectory", folder.c_str());
    EXPECT_EQ(CurrentFolder(), CString(folder.c_str()));
    EXPECT_EQ(conf.Files.WorkingDirectory, CString(folder.c_str()));

    // Going back to the start first makes the next check meaningful: a load that left the process
    // in the earlier folder would otherwise go unnoticed.
    SetCurrentDirectory(startFolder);
    // A folder that does not exist leaves the process where it is, but the field still keeps the
    // stored text.
    LoadText("Files", "WorkingDirectory", (folder / "missing").c_str());
    EXPECT_EQ(CurrentFolder(), startFolder);
    EXPECT_EQ(conf.Files.WorkingDirectory, CString((folder / "missing").c_str()));

    // The save takes the process's folder, whatever the field holds.
    SetCurrentDirectory(folder.c_str());
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileString("Files", "WorkingDirectory"), CString(folder.c_str()));
    // The save also copies the process's folder into the field, which held the missing path until
    // now.
    EXPECT_EQ(conf.Files.WorkingDirectory, CString(folder.c_str()));
}

TEST_F(ConfTest, DistanceStatisticsPathIsReadButNeverWritten)
{
    // Even a path that differs from the default leaves no key behind; a custom path takes effect
    // through a key put into the profile by other means.
    conf.DistanceStatistics.DistStatPath = "/elsewhere/own.dst";
    conf.SaveToProfile();
    EXPECT_EQ(app.GetProfileString("Distance-Statistics", "DistStatPath", "none"), CString("none"));

    LoadText("Distance-Statistics", "DistStatPath", "");
    EXPECT_EQ(conf.DistanceStatistics.DistStatPath, GetProgramFolder() + "vistrel.dst");
    LoadText("Distance-Statistics", "DistStatPath", "/data/stat.dst");
    EXPECT_EQ(conf.DistanceStatistics.DistStatPath, CString("/data/stat.dst"));
}

TEST_F(ConfTest, LabelTextsAreClearedByTheLoadAndNeverStored)
{
    // These members lie outside the load's reset to defaults: the two label texts are emptied,
    // while the history and the perspective flag keep what they had.
    conf.AtomLabelText = "Fe";
    conf.BondLabelText = "d";
    conf.LabelTextHistory.AddTail("kept");
    conf.Perspective = 1;
    conf.LoadFromProfile();
    EXPECT_TRUE(conf.AtomLabelText.IsEmpty());
    EXPECT_TRUE(conf.BondLabelText.IsEmpty());
    EXPECT_EQ(conf.LabelTextHistory.GetCount(), 1);
    EXPECT_EQ(conf.Perspective, 1);
}

TEST_F(ConfTest, TableDeclaresEachKeyOnceWithMatchingFormats)
{
    std::set<std::string> names;
    for (const Setting& s : ConfSettings(conf)) {
        // insert reports false for a name already in the set. Two settings under one key would
        // overwrite each other on save and load the same value.
        EXPECT_TRUE(names.insert(Name(s)).second) << "declared twice: " << Name(s);
        if (s.kind == SettingKind::List && s.format) {
            // Formats are separated by commas, so two commas mean three formats. A list has either
            // one format for all its elements or one for each; any other number would leave
            // elements without a match.
            const size_t formats = std::count(s.format, s.format + std::strlen(s.format), ',') + 1;
            EXPECT_TRUE(formats == 1 || formats == s.elements.size()) << Name(s);
        }
    }
}

}  // namespace
