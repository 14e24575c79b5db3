// Windows faces and text bytes on this system: the faces the program asks for are not installed
// here, so each maps to an installed face with the same metrics, and text bytes become UTF-8 only
// where they reach the font renderer.
#pragma once

#include "platform/core/types.h"

#include <string>

// The installed family that stands in for a face name (compared without case): the
// metric-compatible face for the common Windows faces, the face itself when it is installed,
// else the fallback family. The symbol character set draws Greek letters, which the serif
// stand-in has.
std::string InstalledFontFamily(const char* faceName, BYTE charSet);

// Family used for any face without a stand-in of its own.
extern const char* const FallbackFontFamily;

// UTF-8 for count bytes of text in the given character set: Windows-1252 for all but the symbol
// set, where the Latin letters stand for Greek ones as the symbol font lays them out.
std::string TextToUtf8(const char* text, int count, BYTE charSet);
