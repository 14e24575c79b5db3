/*
 * Builds the font from the stock GUI font's description with weight or underline changed; if that
 * description cannot be read, the caller's font is left alone.
 */
#include "guifonts.h"

BOOL CreateGuiFont(CFont& font, GuiFontStyle style)
{
    LOGFONTA description{};
    if (GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description) == 0)
        return FALSE;
    if (style == GuiFontStyle::Bold)
        description.lfWeight = FW_BOLD;
    if (style == GuiFontStyle::Underlined)
        description.lfUnderline = 1;
    font.DeleteObject();
    return font.CreateFontIndirect(&description);
}
