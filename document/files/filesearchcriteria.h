// FileSearchCriteria: what the folder-wide search looks for in a structure, as the "What to search
// for" dialog edits it and the settings store keeps it: a text in chosen bibliographic fields, the
// chemical composition, the space group, the cell volume, reference codes and a date range. Every
// criterion that is on must accept a structure; criteria that are off accept everything.
#pragma once

#include "platform/core/cstring.h"

class CDocInfo;

// The bits of the settings' "Enable".
constexpr int SearchByText = 1;
constexpr int SearchByComposition = 2;
constexpr int SearchBySpaceGroup = 4;
constexpr int SearchByVolume = 8;
constexpr int SearchByCodes = 16;
constexpr int SearchByDate = 32;

// The text fields, in the order they are tried; the settings' "TextMask" has bit 1 << field.
enum SearchTextField {
    SearchAuthors,
    SearchTitle,
    SearchJournal,
    SearchCommonName,
    SearchSystematicName,
    SearchMineralName,
    SearchStructureType,
    SearchStructuralFormula,
    SearchCompoundSource,
    SearchComment,
    SearchOrigin,
    SearchRemarks,
    SearchTextFieldCount
};
constexpr int SearchAsWord = 16384;
constexpr int SearchCaseSensitive = 32768;

struct FileSearchCriteria {
    BOOL byText = FALSE;
    BOOL asWord = FALSE;
    BOOL caseSensitive = FALSE;
    BOOL fields[SearchTextFieldCount] = {};
    CString text;
    BOOL byComposition = FALSE;
    CString elements;
    BOOL orConnection = FALSE;
    CString formulaType;
    int elementCountFrom = 0;
    int elementCountTo = 99;
    BOOL bySpaceGroup = FALSE;
    int spaceGroupMode = 0;  // 0 by number, 1 by symbol
    CString symbol;
    BOOL byVolume = FALSE;
    float volumeFrom = 0;
    float volumeTo = 999999;
    BOOL byCodes = FALSE;
    CString codes;
    BOOL byDate = FALSE;
    CString dateFrom;
    CString dateTo;
    int dateKind = 0;  // 0 recording date, 1 update
    int numberFrom = 0;
    int numberTo = 230;

    // From and to the settings store's "FileSearchWhatDlg".
    void Load();
    void Store() const;

    bool Matches(const CDocInfo& entry) const;
};

// Whether the text occurs in the field; an empty field or text never holds it. Without case
// sensitivity both are compared in lower case; as a word, an occurrence counts only when the
// characters beside it are no letters, digits or '_'.
bool ContainsSearchText(const CString& field, const CString& text, bool caseSensitive, bool asWord);
