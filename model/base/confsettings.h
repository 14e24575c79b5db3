// The declaration table behind CConf: one entry per persisted setting with its section, key,
// stored form, field, default and load rule. SetDefaults, LoadFromProfile and SaveToProfile all
// walk the same table, so the three cannot drift apart.
#pragma once

#include "model/base/conf.h"

#include <initializer_list>
#include <type_traits>
#include <string>
#include <vector>

enum class SettingKind {
    Number,  // a whole number through the integer profile operations
    Float,  // one float as text
    Double,  // one double as text
    Colour,  // one colour as unsigned decimal text
    Text,  // a text stored unchanged
    List,  // several values joined by commas in one text
    WorkingFolder,  // Files/WorkingDirectory: entered on load, taken from the process on save
    LoadOnlyPath,  // read without a default, never written
    CustomColours,  // Colors: a counted run of "CustomColor%d" keys in hexadecimal
    PathList,  // FileSearchDlg: a counted run of "PreviousPath#%d" keys
};

enum class FieldType { Int, Short, Byte, Float, Double, Colour };

// How a list text is read: the profile function the load calls.
enum class ListReader { Ints, DisplayInts, Floats, EngineDoubles };

// What the load does to a list element beyond converting it to the field's type.
enum class ElementRule {
    Plain,  // integer fields take the element truncated toward zero
    Switch,  // 1 when the element truncated toward zero is not 0
    NonZero,  // 1 when the element is not 0.0
    PerSecond,  // stored per second, held per millisecond
    Wavelength,  // not above 0 becomes -999 (undefined)
};

struct ListElement {
    void* field;
    FieldType type;
    double defaultValue;
    ElementRule rule;
};

struct Setting {
    const char* section = nullptr;
    std::string key;
    SettingKind kind = SettingKind::Number;
    void* field = nullptr;  // CustomColours: the count; PathList: the CStringList
    FieldType type = FieldType::Int;
    double defaultNumber = 0;
    CString defaultText;
    int (*onLoad)(int) = nullptr;  // Number: the correction applied right after the read
    // Float, Double, List: the stored form; a list gives one format per element, or one for all.
    // A list without a format is written with WriteProfileIntList.
    const char* format = nullptr;
    ListReader reader = ListReader::Ints;
    std::vector<ListElement> elements;
    const char* countKey = nullptr;  // PathList; the key above is the numbered keys' prefix
};

// Builds the table in load order. Each call declares one setting; the list calls return the
// setting so that its elements are added in stored order.
class SettingsTable {
public:
    SettingsTable(CConf& conf, const CString& programFolder, const CString& tempFolder, int screenWidth)
        : conf(conf), programFolder(programFolder), tempFolder(tempFolder), screenWidth(screenWidth)
    {
    }

    // The typed declarations below use this; the special kinds call it directly.
    Setting& Add(const char* section, const std::string& key, SettingKind kind, void* field, FieldType type);
    void Number(const char* section, const char* key, int& field, int defaultValue, int (*onLoad)(int) = nullptr);
    void Number(const char* section, const char* key, short& field, int defaultValue);
    void Number(const char* section, const char* key, BYTE& field, int defaultValue);
    void Float(const char* section, const char* key, float& field, double defaultValue, const char* format);
    void Double(const char* section, const char* key, double& field, double defaultValue);
    void Colour(const char* section, const char* key, COLORREF& field, COLORREF defaultValue);
    void Text(const char* section, const char* key, CString& field, const CString& defaultValue);
    Setting& List(const char* section, const std::string& key, ListReader reader, const char* format);

    std::vector<Setting> settings;
    CConf& conf;
    const CString programFolder;  // with its trailing separator
    const CString tempFolder;  // with its trailing separator
    const int screenWidth;  // of the primary screen, in pixels
};

// Adding elements to a list setting, in stored order.
void AddElement(Setting& list, int& field, double defaultValue, ElementRule rule = ElementRule::Plain);
void AddElement(Setting& list, short& field, double defaultValue, ElementRule rule = ElementRule::Plain);
void AddElement(Setting& list, BYTE& field, double defaultValue, ElementRule rule = ElementRule::Plain);
void AddElement(Setting& list, float& field, double defaultValue, ElementRule rule = ElementRule::Plain);
void AddElement(Setting& list, double& field, double defaultValue);
void AddElement(Setting& list, COLORREF& field, double defaultValue);

// Whole arrays: the leading defaults given, the rest filled with `rest`.
template <typename T, size_t N>
void AddElements(Setting& list, T (&fields)[N], std::initializer_list<double> leading, double rest = 0,
                 ElementRule rule = ElementRule::Plain)
{
    auto value = leading.begin();
    for (T& field : fields) {
        const double defaultValue = value != leading.end() ? *value++ : rest;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, COLORREF>)
            AddElement(list, field, defaultValue);
        else
            AddElement(list, field, defaultValue, rule);
    }
}

// The sections of each group, in the order the load reads them.
void AddGeneralSettings(SettingsTable& table);  // Files to UndoRedo
void AddDisplaySettings(SettingsTable& table);  // Display, RocknRoll, Tracking, Stepping
void AddBuildingSettings(SettingsTable& table);  // Build, AutoBuild
void AddColourSettings(SettingsTable& table);  // Colors
void AddObjectSettings(SettingsTable& table);  // AtomLabel to Legend
void AddEditingSettings(SettingsTable& table);  // AtomTypes, BondTypes, EditParms
void AddListSettings(SettingsTable& table);  // ListView to FileSearchWhatDlg
void AddFormatSettings(SettingsTable& table);  // AutoFormat
void AddPowderSettings(SettingsTable& table);  // PowderPattern
void AddEngineSettings(SettingsTable& table);  // Pelorin-Kernel to Distance-Statistics

// The whole table of that object, in load order.
std::vector<Setting> ConfSettings(CConf& conf);
