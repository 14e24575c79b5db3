// Reading the comma- or blank-separated values the resources keep in the profile and in the
// potential file. Every field must be read whole: a number followed by other characters, or a
// symbol longer than three characters, does not parse, so that the caller can skip the entry.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <string>
#include <vector>

// The text cut at every separator; an empty text gives no fields.
std::vector<std::string> SplitFields(const char* text, char separator);
// The text cut at runs of blanks and tabs, without empty fields.
std::vector<std::string> SplitWords(const char* text);

bool ParseIntField(const std::string& field, int& value);
bool ParseHexField(const std::string& field, LONG& value);
bool ParseFloatField(const std::string& field, float& value);
bool ParseDoubleField(const std::string& field, double& value);
// One to three characters, letters or those in extra; the element code of the symbol (-1 for
// a symbol of no element).
bool ParseSymbolField(const std::string& field, int& element, const char* extra = "");

// The symbol written for an element code: "Du" for 0, empty above 109.
CString ProfileSymbol(int element);
