// The system's colours for what windows draw by themselves: the classic scheme, the same on every
// machine, so that drawn items can be checked to the colour.
#pragma once

#include "platform/core/types.h"

constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;

// Black for an index the scheme does not name.
COLORREF GetSysColor(int index);
