#include "clipboard.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/metafiledc.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Clipboard {
    std::mutex lock;
    bool open = false;
    std::map<UINT, HANDLE> data;
};

Clipboard& TheClipboard()
{
    static Clipboard clipboard;
    return clipboard;
}

void Free(UINT format, HANDLE handle)
{
    if (format == CF_BITMAP) {
        DeleteObject(static_cast<HGDIOBJ>(handle));
        return;
    }
    // A metafile picture owns its metafile.
    if (format == CF_METAFILEPICT && GlobalSize(static_cast<HGLOBAL>(handle)) >= sizeof(METAFILEPICT)) {
        auto block = static_cast<HGLOBAL>(handle);
        if (const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block))) {
            GlobalFree(picture->hMF);
            GlobalUnlock(block);
        }
    }
    GlobalFree(static_cast<HGLOBAL>(handle));
}

// A packed DIB of the bitmap: its header and 24-bit rows from the bottom up.
HGLOBAL PackedDib(HBITMAP bitmap)
{
    BITMAPINFO info{};
    info.bmiHeader.biBitCount = 24;
    if (!GetDIBits(nullptr, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS))
        return nullptr;
    static_assert(sizeof(BITMAPINFOHEADER) == 40);
    const std::size_t header = sizeof(BITMAPINFOHEADER);
    HGLOBAL block = GlobalAlloc(GHND, header + info.bmiHeader.biSizeImage);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(bytes, &info.bmiHeader, header);
    const UINT lines = UINT(info.bmiHeader.biHeight);
    const bool copied = GetDIBits(nullptr, bitmap, 0, lines, bytes + header, &info, DIB_RGB_COLORS) == int(lines);
    GlobalUnlock(block);
    if (!copied) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

}  // namespace

BOOL OpenClipboard(HWND)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (c.open)
        return FALSE;
    c.open = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open)
        return FALSE;
    c.open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open)
        return FALSE;
    for (const auto& [format, handle] : c.data)
        Free(format, handle);
    c.data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open || !data || (format != CF_BITMAP && !IsGlobalBlock(data)))
        return nullptr;
    if (format == CF_BITMAP) {
        // The DIB made from an earlier bitmap no longer stands for the clipboard's picture.
        const auto dib = c.data.find(CF_DIB);
        if (dib != c.data.end()) {
            Free(CF_DIB, dib->second);
            c.data.erase(dib);
        }
    }
    HANDLE& slot = c.data[format];
    if (slot && slot != data)
        Free(format, slot);
    slot = data;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open)
        return nullptr;
    const auto it = c.data.find(format);
    if (it != c.data.end())
        return it->second;
    const auto bitmap = c.data.find(CF_BITMAP);
    if (format == CF_DIB && bitmap != c.data.end())
        if (HGLOBAL dib = PackedDib(static_cast<HBITMAP>(bitmap->second)))
            return c.data[CF_DIB] = dib;
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    return c.data.count(format) || (format == CF_DIB && c.data.count(CF_BITMAP));
}
