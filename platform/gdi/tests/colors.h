// The colours the drawing tests paint with and look for in the pixels.
#pragma once

#include "platform/core/types.h"

namespace testcolors {

inline constexpr COLORREF White = RGB(255, 255, 255);
inline constexpr COLORREF Red = RGB(255, 0, 0);

}  // namespace testcolors
