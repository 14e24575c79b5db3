// The desktop's clipboard as the platform's clipboard joins it: text and pictures go through
// the toolkit's clipboard, converted at the boundary (Windows-1252 with CR LF lines against UTF-8
// with LF lines; packed 24-bit DIBs against images).
#pragma once

#include "platform/ui/clipboard.h"

class ScreenClipboard : public CDesktopClipboard {
public:
    void Offer(const std::optional<CString>& text, const std::optional<std::vector<BYTE>>& picture) override;
    BOOL Take(std::optional<CString>& text, std::optional<std::vector<BYTE>>& picture) override;

private:
    // What the desktop held when the program last offered or took: the same again is not new.
    std::optional<CString> m_text;
    std::optional<std::vector<BYTE>> m_picture;
};
