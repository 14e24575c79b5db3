// The framework's interface fonts, made from the regular GUI font's description: regular, bold
// and underlined.
#pragma once

#include "platform/gdi/gdiobjects.h"

enum class GuiFontStyle { Regular, Bold, Underlined };

// FALSE when the font cannot be made.
BOOL CreateGuiFont(CFont& font, GuiFontStyle style);
