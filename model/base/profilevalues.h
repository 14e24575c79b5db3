// Typed readers and writers over the application's profile, for settings that the profile keeps
// as text: numbers with a default, and lists of numbers joined by commas. None reports an error:
// a missing, empty or unreadable value gives the caller's default.
#pragma once

#include "platform/core/types.h"

// A whole number read from text; characters after the number are ignored. The number wraps to
// 32 bits, so a colour stored as unsigned decimal text ("4294967295") reads back as -1.
int GetProfileLong(LPCTSTR section, LPCTSTR key, int defaultValue);
// A missing key yields the default as its three-decimal text would read back.
float GetProfileFloat(LPCTSTR section, LPCTSTR key, float defaultValue);
// A missing key yields the default as its seven-decimal text would read back.
double GetProfileDouble(LPCTSTR section, LPCTSTR key, double defaultValue);

// The list readers take at most the first 159 characters of the stored text (255 for the
// Display section's list), skip empty items between commas and store item i into element i for
// i below n. Elements beyond the last item keep their values. They return the number of
// elements stored.
int GetProfileIntList(LPCTSTR section, LPCTSTR key, int* values, int n);
int GetDisplayIntList(LPCTSTR key, int* values, int n);
int GetProfileFloatList(LPCTSTR section, LPCTSTR key, float* values, int n);
// Nine doubles of the engine's section.
int GetEngineDoubleList(LPCTSTR key, double* values);

// Signed decimal numbers joined by commas, without spaces; the profile operation's result.
BOOL WriteProfileIntList(LPCTSTR section, LPCTSTR key, const int* values, int n);

// A count of numbered entries read from the profile. It is bounded by the entries the file holds
// (present; a list whose entries are never stored is bounded by the 16-bit index that addresses
// them): a larger or negative count means a damaged profile, which the user is warned of once a
// run, and the count reads as 0, so that the defaults stand.
int GetProfileCount(LPCTSTR section, LPCTSTR key, int present);
// The number of values the section holds.
int GetProfileValueCount(LPCTSTR section);
