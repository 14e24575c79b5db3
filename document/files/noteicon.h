// CNoteIcon: a static that shows a picture of the bitmap table (a note icon such as the
// exclamation mark, or a small picture such as a formula) centred on the dialog's face, or
// nothing. The picture's corner colour is its ground and stays unpainted.
#pragma once

#include "platform/ui/static.h"

class CNoteIcon : public CStatic {
    DECLARE_DYNAMIC(CNoteIcon)
public:
    // The bitmap to show; 0 for none. Repaints when it changes.
    void SetIcon(UINT bitmap);
    UINT GetIcon() const { return m_bitmap; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_bitmap = 0;
};
