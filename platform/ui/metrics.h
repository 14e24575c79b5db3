// GetSystemMetrics: sizes of the screen and of the system's window parts. With no screen the
// program runs on a fixed screen of 1920 x 1080 pixels whose work area is the whole screen, so
// layouts come out the same on every machine; the on-screen backend sets the real display's.
#pragma once

#include "platform/core/types.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CMONITORS = 80;

// 0 for an index the system does not know.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 0x0030;
// SPI_GETWORKAREA: the part of the screen that the desktop's panels leave to windows, into the
// RECT that param points at. FALSE for any other action.
BOOL SystemParametersInfo(UINT action, UINT unused, void* param, UINT unusedFlags);
// The display the program runs on: its size and its work area, in screen pixels.
void SetScreenArea(const RECT& screen, const RECT& workArea);
