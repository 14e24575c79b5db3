/*
 * Moves the program-wide settings between built-in defaults, the fields of CConf and the
 * application profile. ConfSettings builds a table of Setting records that tie a field's address
 * to its section, key, kind and default. SetDefaults, LoadFromProfile and SaveToProfile each build
 * that table afresh and walk it in order, and SetDefault, Load and Save switch on the record's
 * kind. Numbers pass through helpers that pick the field's width from its FieldType, since the
 * record holds an untyped pointer. Load and Save need the application object, while SetDefault
 * does not, so defaults can be set earlier.
 */
#include "conf.h"

#include "confsettings.h"
#include "profilevalues.h"

#include "platform/ui/app.h"
#include "platform/ui/metrics.h"
#include "platform/os/system.h"

#include <climits>
#include <string_view>

// Constructed during static initialisation, before WinMain, so the constructor's default pass must
// not depend on AfxGetApp.
CConf theConf;

namespace {

// GetTempPath returns 0 on failure and the needed size, larger than the buffer, when the path does
// not fit. Both cases give an empty string, which then becomes the default of the settings built
// on it.
CString TempFolder()
{
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPath(sizeof buffer, buffer);
    return length > 0 && length <= sizeof buffer ? CString(buffer) : CString();
}

// Truncation toward zero; a value outside the 32-bit range gives the integer-indefinite value,
// as the processor's conversion does.
int Truncate(double value)
{
    // The bounds are exclusive and lie one beyond the int range because truncation drops the
    // fraction: 2147483647.9 still gives 2147483647, and -2147483648.9 still gives INT_MIN. A NaN
    // fails both comparisons and ends as INT_MIN too.
    return value > -2147483649.0 && value < 2147483648.0 ? int(value) : INT_MIN;
}

// The pointer must address an object of exactly the named type. Narrow fields keep the low bits of
// the value, so 300 stored in a Byte becomes 44.
void StoreInteger(void* field, FieldType type, int value)
{
    switch (type) {
    case FieldType::Int:
        *static_cast<int*>(field) = value;
        break;
    case FieldType::Short:
        *static_cast<short*>(field) = short(value);
        break;
    case FieldType::Byte:
        *static_cast<BYTE*>(field) = BYTE(value);
        break;
    case FieldType::Colour:
        *static_cast<COLORREF*>(field) = COLORREF(value);
        break;
    // Floating-point fields are left untouched here; StoreDefault writes them before it would
    // reach this function.
    case FieldType::Float:
    case FieldType::Double:
        break;
    }
}

// A colour with its top bit set comes back negative, 0xFFFFFFFF as -1, and StoreInteger turns it
// into the same colour again. Floating-point types yield 0, so callers handle those themselves.
int LoadInteger(const void* field, FieldType type)
{
    switch (type) {
    case FieldType::Int:
        return *static_cast<const int*>(field);
    case FieldType::Short:
        return *static_cast<const short*>(field);
    case FieldType::Byte:
        return *static_cast<const BYTE*>(field);
    case FieldType::Colour:
        return int(*static_cast<const COLORREF*>(field));
    case FieldType::Float:
    case FieldType::Double:
        break;
    }
    return 0;
}

void StoreDefault(void* field, FieldType type, double value)
{
    if (type == FieldType::Float)
        *static_cast<float*>(field) = float(value);
    else if (type == FieldType::Double)
        *static_cast<double*>(field) = value;
    else
        StoreInteger(field, type, int(LONGLONG(value)));
}

// A list element as read (from an int, float or double list) into its field.
void StoreElement(const ListElement& element, double value)
{
    switch (element.rule) {
    case ElementRule::Switch:
        // The fraction is dropped before the test, so 0.5 counts as off. Storing the comparison
        // rather than the number also keeps 256 from becoming 0 in a Byte field.
        StoreInteger(element.field, element.type, Truncate(value) != 0);
        return;
    case ElementRule::NonZero:
        // Unlike Switch, this tests the value before truncation, so 0.5 counts as on.
        StoreInteger(element.field, element.type, value != 0.0);
        return;
    case ElementRule::PerSecond:
        // The profile holds a rate per second and the field one per millisecond: 90 in the profile
        // becomes 0.09. ListText multiplies by 1000 on the way back.
        value *= 0.001;
        break;
    case ElementRule::Wavelength:
        // Written as a negated comparison so that a NaN, like zero and negative values, becomes
        // the undefined mark -999.
        if (!(value > 0))
            value = -999.0;
        break;
    case ElementRule::Plain:
        break;
    }
    if (element.type == FieldType::Float || element.type == FieldType::Double)
        StoreDefault(element.field, element.type, value);
    else
        StoreInteger(element.field, element.type, Truncate(value));
}

// All three buffers are filled with the defaults, then the reader chosen by the setting overwrites
// one of them. Entries that the reader leaves alone therefore carry their default into the field.
void LoadList(const Setting& setting)
{
    const int n = int(setting.elements.size());
    std::vector<int> ints(n);
    std::vector<float> floats(n);
    std::vector<double> doubles(n);
    for (int i = 0; i < n; ++i) {
        const ListElement& element = setting.elements[i];
        // Defaults are given in the field's unit, so a per-second element is scaled up to the
        // profile's unit first. StoreElement scales it down again: 0.05 goes in as 50 and comes
        // out as 0.05.
        const double value =
            element.rule == ElementRule::PerSecond ? element.defaultValue * 1000.0 : element.defaultValue;
        // Goes through LONGLONG for the same reason as in StoreDefault: a colour default can lie
        // above INT_MAX.
        ints[i] = int(LONGLONG(value));
        floats[i] = float(value);
        doubles[i] = value;
    }
    switch (setting.reader) {
    case ListReader::Ints:
        GetProfileIntList(setting.section, setting.key.c_str(), ints.data(), n);
        break;
    case ListReader::DisplayInts:
        GetDisplayIntList(setting.key.c_str(), ints.data(), n);
        break;
    case ListReader::Floats:
        GetProfileFloatList(setting.section, setting.key.c_str(), floats.data(), n);
        break;
    case ListReader::EngineDoubles:
        // This reader gets no length, so the setting must have at least as many elements as the
        // reader writes doubles.
        GetEngineDoubleList(setting.key.c_str(), doubles.data());
        break;
    }
    for (int i = 0; i < n; ++i) {
        const ListElement& element = setting.elements[i];
        if (setting.reader == ListReader::Floats)
            StoreElement(element, floats[i]);
        else if (setting.reader == ListReader::EngineDoubles)
            StoreElement(element, doubles[i]);
        else
            StoreInteger(element.field, element.type, ints[i]);
    }
}

// The format must not be null. It is split at its commas; a single piece serves all elements,
// otherwise there must be at least one piece per element, as the index is not checked. With
// "%d,%d" and the values -999 and -999 the text is "-999,-999".
CString ListText(const Setting& setting)
{
    std::vector<std::string_view> formats;
    for (std::string_view rest = setting.format;;) {
        const size_t comma = rest.find(',');
        formats.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    CString text;
    for (size_t i = 0; i < setting.elements.size(); ++i) {
        const ListElement& element = setting.elements[i];
        const std::string format = (i ? "," : "") + std::string(formats[formats.size() == 1 ? 0 : i]);
        if (element.type == FieldType::Float) {
            const float value = *static_cast<const float*>(element.field);
            // Scaling back to the profile's unit happens only for Float fields. Double elements
            // need no such step because their AddElement overload gives them the Plain rule.
            text.AppendFormat(format.c_str(), element.rule == ElementRule::PerSecond ? value * 1000.0 : value);
        } else if (element.type == FieldType::Double) {
            text.AppendFormat(format.c_str(), *static_cast<const double*>(element.field));
        } else {
            // The argument is an int, so the pieces for integer and colour elements must be
            // integer conversions.
            text.AppendFormat(format.c_str(), LoadInteger(element.field, element.type));
        }
    }
    return text;
}

void SaveList(const Setting& setting)
{
    // A format means one string value; without it the elements go out as an integer list. Lists
    // with float or double fields need a format, since LoadInteger would give 0 for them.
    if (setting.format) {
        AfxGetApp()->WriteProfileString(setting.section, setting.key.c_str(), ListText(setting));
        return;
    }
    std::vector<int> values;
    for (const ListElement& element : setting.elements)
        values.push_back(LoadInteger(element.field, element.type));
    WriteProfileIntList(setting.section, setting.key.c_str(), values.data(), int(values.size()));
}

// Numbers are appended without padding, so key "CustomColor" and index 3 give "CustomColor3". Load
// and Save both number from 0.
CString CountedKey(const Setting& setting, int index)
{
    CString key;
    key.Format("%s%d", setting.key.c_str(), index);
    return key;
}

void SetDefault(const Setting& setting)
{
    switch (setting.kind) {
    case SettingKind::Number:
    case SettingKind::Float:
    case SettingKind::Double:
    case SettingKind::Colour:
        StoreDefault(setting.field, setting.type, setting.defaultNumber);
        break;
    case SettingKind::Text:
    case SettingKind::WorkingFolder:
    case SettingKind::LoadOnlyPath:
        *static_cast<CString*>(setting.field) = setting.defaultText;
        break;
    case SettingKind::List:
    // Here the setting's field points to the colour count, which has a Number record of its own,
    // so only the elements are reset.
    case SettingKind::CustomColours:
        for (const ListElement& element : setting.elements)
            StoreDefault(element.field, element.type, element.defaultValue);
        break;
    case SettingKind::PathList:
        static_cast<CStringList*>(setting.field)->RemoveAll();
        break;
    }
}

void Load(const Setting& setting)
{
    CWinApp& app = *AfxGetApp();
    const char* section = setting.section;
    const char* key = setting.key.c_str();
    switch (setting.kind) {
    case SettingKind::Number: {
        // GetProfileInt returns an unsigned value; the cast to int restores negative numbers such
        // as a default of -2.
        int value = int(app.GetProfileInt(section, key, int(setting.defaultNumber)));
        // The hook runs on whatever was read, the default included. SetDefault and Save do not
        // call it, so its limits are applied only on loading.
        if (setting.onLoad)
            value = setting.onLoad(value);
        StoreInteger(setting.field, setting.type, value);
        break;
    }
    case SettingKind::Float:
        *static_cast<float*>(setting.field) = GetProfileFloat(section, key, float(setting.defaultNumber));
        break;
    case SettingKind::Double:
        *static_cast<double*>(setting.field) = GetProfileDouble(section, key, setting.defaultNumber);
        break;
    case SettingKind::Colour:
        StoreInteger(setting.field, FieldType::Colour,
                     GetProfileLong(section, key, int(LONGLONG(setting.defaultNumber))));
        break;
    case SettingKind::Text:
        *static_cast<CString*>(setting.field) = app.GetProfileString(section, key, setting.defaultText);
        break;
    case SettingKind::List:
        LoadList(setting);
        break;
    case SettingKind::WorkingFolder: {
        CString& folder = *static_cast<CString*>(setting.field);
        folder = app.GetProfileString(section, key, setting.defaultText);
        const DWORD attributes = GetFileAttributes(folder);
        // Loading this setting changes the current directory of the whole process, but only if the
        // path exists and is a directory. Otherwise the field still keeps the path as read.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            SetCurrentDirectory(folder);
        break;
    }
    case SettingKind::LoadOnlyPath: {
        CString& path = *static_cast<CString*>(setting.field);
        path = app.GetProfileString(section, key, "");
        // Reading with an empty fallback and testing afterwards makes a key that is present but
        // empty count the same as a missing one.
        if (path.IsEmpty())
            path = setting.defaultText;
        break;
    }
    case SettingKind::CustomColours: {
        // Defaults go in first, so a colour that is missing or does not parse as hexadecimal keeps
        // its default instead of turning black.
        SetDefault(setting);
        // The count must already have been loaded, so its Number record has to stand before this
        // one in the table.
        const int count = *static_cast<const int*>(setting.field);
        // Both limits matter: the count may be below the array size, and a negative count skips
        // the loop altogether.
        for (int i = 0; i < count && i < int(setting.elements.size()); ++i) {
            DWORD colour = 0;
            if (ScanFormat(app.GetProfileString(section, CountedKey(setting, i), ""), "%X", &colour) == 1)
                *static_cast<COLORREF*>(setting.elements[i].field) = colour;
        }
        break;
    }
    case SettingKind::PathList: {
        CStringList& paths = *static_cast<CStringList*>(setting.field);
        paths.RemoveAll();
        const int count = GetProfileCount(section, setting.countKey, GetProfileValueCount(section));
        // A number without a key adds an empty path, so the later paths keep their positions.
        for (int i = 0; i < count; ++i)
            paths.AddTail(app.GetProfileString(section, CountedKey(setting, i), ""));
        break;
    }
    }
}

// Mirrors Load kind by kind, so the text written here must stay readable by the matching case
// there.
void Save(const Setting& setting)
{
    CWinApp& app = *AfxGetApp();
    const char* section = setting.section;
    const char* key = setting.key.c_str();
    CString text;
    switch (setting.kind) {
    case SettingKind::Number:
        app.WriteProfileInt(section, key, LoadInteger(setting.field, setting.type));
        break;
    case SettingKind::Float:
        // The field is stored as text and rounded to its format: with "%5.3f" the value 0.12345 is
        // written as 0.123 and comes back as that.
        text.Format(setting.format, double(*static_cast<const float*>(setting.field)));
        app.WriteProfileString(section, key, text);
        break;
    case SettingKind::Double:
        text.Format(setting.format, *static_cast<const double*>(setting.field));
        app.WriteProfileString(section, key, text);
        break;
    case SettingKind::Colour:
        // Written unsigned, so 0xFFFFFFFF appears as 4294967295 rather than -1.
        text.Format("%lu", *static_cast<const COLORREF*>(setting.field));
        app.WriteProfileString(section, key, text);
        break;
    case SettingKind::Text:
        app.WriteProfileString(section, key, *static_cast<const CString*>(setting.field));
        break;
    case SettingKind::List:
        SaveList(setting);
        break;
    case SettingKind::WorkingFolder: {
        char folder[1024];
        const DWORD length = GetCurrentDirectory(sizeof folder, folder);
        // The folder stored is the current one at the time of saving, not the one loaded. If the
        // call fails or the path does not fit in the buffer, the field's former value is written
        // instead.
        if (length > 0 && length <= sizeof folder)
            *static_cast<CString*>(setting.field) = folder;
        app.WriteProfileString(section, key, *static_cast<const CString*>(setting.field));
        break;
    }
    // Not written back, so an entry set in the profile by other means stays as it is.
    case SettingKind::LoadOnlyPath:
        break;
    case SettingKind::CustomColours: {
        const int count = *static_cast<const int*>(setting.field);
        // Colours at or beyond the count are not written, and their earlier keys are not removed.
        for (int i = 0; i < count && i < int(setting.elements.size()); ++i) {
            text.Format("%8.8X", *static_cast<const COLORREF*>(setting.elements[i].field));
            app.WriteProfileString(section, CountedKey(setting, i), text);
        }
        break;
    }
    case SettingKind::PathList: {
        const CStringList& paths = *static_cast<const CStringList*>(setting.field);
        app.WriteProfileInt(section, setting.countKey, int(paths.GetCount()));
        int index = 0;
        // GetNext returns the current path and moves the position on, which becomes null after the
        // last one. Keys left by a longer earlier list stay in the profile; the count written
        // above is what marks the new end.
        for (POSITION position = paths.GetHeadPosition(); position;)
            app.WriteProfileString(section, CountedKey(setting, index++), paths.GetNext(position));
        break;
    }
    }
}

}  // namespace

// The reference points into the table's storage and may dangle once another setting is added, so
// finish one record before starting the next.
Setting& SettingsTable::Add(const char* section, const std::string& key, SettingKind kind, void* field, FieldType type)
{
    Setting& setting = settings.emplace_back();
    setting.section = section;
    setting.key = key;
    setting.kind = kind;
    setting.field = field;
    setting.type = type;
    return setting;
}

// The overload chosen by the field's type sets the FieldType tag, which keeps the untyped pointer
// and the later writes in step. The hook may be null, in which case the value is stored as read.
void SettingsTable::Number(const char* section, const char* key, int& field, int defaultValue, int (*onLoad)(int))
{
    Setting& setting = Add(section, key, SettingKind::Number, &field, FieldType::Int);
    setting.defaultNumber = defaultValue;
    setting.onLoad = onLoad;
}

void SettingsTable::Number(const char* section, const char* key, short& field, int defaultValue)
{
    Add(section, key, SettingKind::Number, &field, FieldType::Short).defaultNumber = defaultValue;
}

void SettingsTable::Number(const char* section, const char* key, BYTE& field, int defaultValue)
{
    Add(section, key, SettingKind::Number, &field, FieldType::Byte).defaultNumber = defaultValue;
}

// The record keeps the format pointer, not a copy of the text, so pass a literal or a string that
// outlives the table.
void SettingsTable::Float(const char* section, const char* key, float& field, double defaultValue, const char* format)
{
    Setting& setting = Add(section, key, SettingKind::Float, &field, FieldType::Float);
    setting.defaultNumber = defaultValue;
    setting.format = format;
}

// The fixed format keeps seven decimals, so 1/3 returns from the profile as 0.3333333.
void SettingsTable::Double(const char* section, const char* key, double& field, double defaultValue)
{
    Setting& setting = Add(section, key, SettingKind::Double, &field, FieldType::Double);
    setting.defaultNumber = defaultValue;
    setting.format = "%9.7lf";
}

void SettingsTable::Colour(const char* section, const char* key, COLORREF& field, COLORREF defaultValue)
{
    // The colour travels as a double, which holds each 32-bit value exactly.
    Add(section, key, SettingKind::Colour, &field, FieldType::Colour).defaultNumber = defaultValue;
}

void SettingsTable::Text(const char* section, const char* key, CString& field, const CString& defaultValue)
{
    // The type is a mere filler; the Text cases work on a CString and do not look at it.
    Add(section, key, SettingKind::Text, &field, FieldType::Int).defaultText = defaultValue;
}

// The setting has no field of its own, as each element brings its address. Add the elements
// through the returned reference before adding another setting. A null format makes SaveList write
// plain integers.
Setting& SettingsTable::List(const char* section, const std::string& key, ListReader reader, const char* format)
{
    Setting& setting = Add(section, key, SettingKind::List, nullptr, FieldType::Int);
    setting.reader = reader;
    setting.format = format;
    return setting;
}

void AddElement(Setting& list, int& field, double defaultValue, ElementRule rule)
{
    list.elements.push_back({&field, FieldType::Int, defaultValue, rule});
}

void AddElement(Setting& list, short& field, double defaultValue, ElementRule rule)
{
    list.elements.push_back({&field, FieldType::Short, defaultValue, rule});
}

void AddElement(Setting& list, BYTE& field, double defaultValue, ElementRule rule)
{
    list.elements.push_back({&field, FieldType::Byte, defaultValue, rule});
}

void AddElement(Setting& list, float& field, double defaultValue, ElementRule rule)
{
    list.elements.push_back({&field, FieldType::Float, defaultValue, rule});
}

// Takes no rule, and neither does the colour overload: ListText writes both kinds of element
// without scaling.
void AddElement(Setting& list, double& field, double defaultValue)
{
    list.elements.push_back({&field, FieldType::Double, defaultValue, ElementRule::Plain});
}

void AddElement(Setting& list, COLORREF& field, double defaultValue)
{
    list.elements.push_back({&field, FieldType::Colour, defaultValue, ElementRule::Plain});
}

// The records hold addresses inside conf, so they must not outlive it. Their order is the order of
// loading and saving, which matters where one setting reads a field filled by an earlier one, as
// the user colours do with their count.
std::vector<Setting> ConfSettings(CConf& conf)
{
    // The display the program runs on: the window's panes are shared out on it.
    SettingsTable table(conf, GetProgramFolder(), TempFolder(), GetSystemMetrics(SM_CXSCREEN));
    AddGeneralSettings(table);
    AddDisplaySettings(table);
    AddBuildingSettings(table);
    AddColourSettings(table);
    AddObjectSettings(table);
    AddEditingSettings(table);
    AddListSettings(table);
    AddFormatSettings(table);
    AddPowderSettings(table);
    AddEngineSettings(table);
    // A member of a local object is not moved automatically on return; without the explicit move
    // the whole table would be copied.
    return std::move(table.settings);
}

CConf::CConf()
{
    SetDefaults();
}

CConf::~CConf() = default;

void CConf::SetDefaults()
{
    for (const Setting& setting : ConfSettings(*this))
        SetDefault(setting);
}

// Call it only once the application object exists, since Load dereferences AfxGetApp for each
// record.
void CConf::LoadFromProfile()
{
    for (const Setting& setting : ConfSettings(*this))
        Load(setting);
    // The two texts have no profile key, so they are cleared by hand to start empty after loading.
    AtomLabelText.Empty();
    BondLabelText.Empty();
}

// Besides writing the profile, this updates Files.WorkingDirectory from the current directory.
void CConf::SaveToProfile()
{
    for (const Setting& setting : ConfSettings(*this))
        Save(setting);
}
