// CSplashWnd: the picture shown at start over the main frame, with the program's version and
// copyright below its middle. Its timer, the first key or mouse press, or the recovery question
// closes it; closing it starts the quiet update check when automatic update checking is on.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_SPLASH = 245;
constexpr UINT_PTR IDT_SPLASHCLOSE = 1;
constexpr UINT SplashInterval = 2500;
// The splash pictures, chosen by "Application"/"SplashBitmap": 1 the second, 2 the third, any
// other value the first.
constexpr UINT IDB_SPLASH = 248;
constexpr UINT IDB_SPLASH_WIDE = 249;
constexpr UINT IDB_SPLASH_LOW = 250;

class CSplashWnd : public CDialog {
public:
    CSplashWnd() : CDialog(IDD_SPLASH) {}

    // Kills the timer, destroys the window and, when "Upwell"/"Automatic" is on, runs the quiet
    // update check.
    virtual void HideSplash();

    UINT m_bitmapId = IDB_SPLASH;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // The bitmap of m_bitmapId, made from the bitmap table; FALSE when there is none.
    BOOL LoadSplashBitmap();

    CBitmap m_bitmap;
    CSize m_bitmapSize;
};
