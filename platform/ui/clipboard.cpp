/*
 * Holds the clipboard as a map from format to handle, behind one mutex and an open flag.
 * OpenClipboard first takes in anything new from the desktop; data is then set or fetched, and
 * CloseClipboard offers the result back if it was changed. Bitmaps and DIBs are converted into
 * each other when asked for, and the converted handle is kept in the map, so the store owns and
 * frees it like the rest.
 */
#include "clipboard.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/metafiledc.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The public functions take the lock; Offer and Take run with it already held. As std::mutex is
// not recursive, neither they nor the desktop object they call may enter the public functions on
// the same thread.
struct Clipboard {
    std::mutex lock;
    bool open = false;
    bool changed = false;  // emptied or given data since it was opened
    // Owns its handles, and an entry is never left null: its presence alone makes a format
    // available.
    std::map<UINT, HANDLE> data;
    CDesktopClipboard* desktop = nullptr;
};

// Lives as long as the program: what it holds stays there until the program ends.
Clipboard& TheClipboard()
{
    static Clipboard& clipboard = *new Clipboard;
    return clipboard;
}

// The format decides how a handle is released, so it must be the one the handle was stored under:
// a bitmap is a GDI object, the others are global blocks.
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
            // Goes first, since the metafile's handle is read out of the block freed below.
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
    // With no buffer this call just fills in the header, whose image size and height the steps
    // below rely on. Rows are padded to four bytes: 3 × 2 pixels take 2 × 12 bytes, making a block
    // of 64 with the header.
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
    // Fewer rows than asked for count as failure, so a partly filled picture is never returned.
    const bool copied = GetDIBits(nullptr, bitmap, 0, lines, bytes + header, &info, DIB_RGB_COLORS) == int(lines);
    GlobalUnlock(block);
    if (!copied) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// The bytes of a global block.
std::vector<BYTE> BlockBytes(HANDLE handle)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(static_cast<HGLOBAL>(handle)));
    std::vector<BYTE> copy(bytes, bytes + GlobalSize(static_cast<HGLOBAL>(handle)));
    GlobalUnlock(static_cast<HGLOBAL>(handle));
    return copy;
}

// The extra bytes follow the data and are zero because GHND clears the block: Take asks for one to
// end its text, so "abc" fills four bytes.
HGLOBAL BlockOf(const BYTE* bytes, std::size_t count, std::size_t extra)
{
    HGLOBAL block = GlobalAlloc(GHND, count + extra);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes, count);
    GlobalUnlock(block);
    return block;
}

// A bitmap of the packed DIB's picture; null for a DIB it cannot stand for.
HBITMAP BitmapFromDib(HANDLE dib)
{
    const std::vector<BYTE> bytes = BlockBytes(dib);
    BITMAPINFO info{};
    if (bytes.size() < sizeof(BITMAPINFOHEADER))
        return nullptr;
    std::memcpy(&info.bmiHeader, bytes.data(), sizeof(BITMAPINFOHEADER));
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const BitmapData* pixels = BitmapOf(bitmap);
    const std::size_t size = std::size_t(pixels->stride) * std::size_t(pixels->height);
    // The new bitmap's own stride and height tell how many bytes the copy below reads; a shorter
    // block is refused, as the copy would run past its end.
    if (bytes.size() < sizeof(BITMAPINFOHEADER) + size) {
        DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, bytes.data() + sizeof(BITMAPINFOHEADER), size);
    return bitmap;
}

// Hands the store's text and picture to the desktop.
void Offer(Clipboard& c)
{
    std::optional<CString> text;
    std::optional<std::vector<BYTE>> picture;
    if (const auto it = c.data.find(CF_TEXT); it != c.data.end()) {
        const std::vector<BYTE> bytes = BlockBytes(it->second);
        // The block may be longer than its text, so the text stops at the first zero byte, or at
        // the block's end if there is none.
        const auto end = std::find(bytes.begin(), bytes.end(), BYTE(0));
        text = CString(reinterpret_cast<const char*>(bytes.data()), int(end - bytes.begin()));
    }
    // A stored DIB is preferred. One made from the bitmap is stored too, so a later request for
    // CF_DIB finds it.
    if (const auto it = c.data.find(CF_DIB); it != c.data.end())
        picture = BlockBytes(it->second);
    else if (const auto bitmap = c.data.find(CF_BITMAP); bitmap != c.data.end())
        if (HGLOBAL dib = PackedDib(static_cast<HBITMAP>(bitmap->second)))
            picture = BlockBytes(c.data[CF_DIB] = dib);
    // After EmptyClipboard alone both are empty, and that is offered as well.
    c.desktop->Offer(text, picture);
}

// Replaces the store by what another program put on the desktop's clipboard.
void Take(Clipboard& c)
{
    std::optional<CString> text;
    std::optional<std::vector<BYTE>> picture;
    // Nothing new on the desktop leaves the store, and the handles in it, untouched.
    if (!c.desktop->Take(text, picture))
        return;
    for (const auto& [format, handle] : c.data)
        Free(format, handle);
    c.data.clear();
    if (text)
        if (HGLOBAL block = BlockOf(reinterpret_cast<const BYTE*>(text->GetString()), size_t(text->GetLength()), 1))
            c.data[CF_TEXT] = block;
    // Data too short for a header is dropped; the old contents are gone by then all the same.
    if (picture && picture->size() >= sizeof(BITMAPINFOHEADER))
        if (HGLOBAL block = BlockOf(picture->data(), picture->size(), 0))
            c.data[CF_DIB] = block;
}

}  // namespace

CDesktopClipboard* SetDesktopClipboard(CDesktopClipboard* desktop)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    // Only the pointer is exchanged; neither object is deleted here.
    return std::exchange(c.desktop, desktop);
}

BOOL OpenClipboard(HWND)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (c.open)
        return FALSE;
    c.open = true;
    // Take does not set this flag, so data that came from the desktop is not offered straight back
    // on closing.
    c.changed = false;
    if (c.desktop)
        Take(c);
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open)
        return FALSE;
    c.open = false;
    if (c.desktop && c.changed)
        Offer(c);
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
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    // A bitmap handle is no global block, so that check is skipped for it.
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
    // Setting the same handle again must not free it, as it stays in use.
    if (slot && slot != data)
        Free(format, slot);
    slot = data;
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    if (!c.open)
        return nullptr;
    // Uses find because indexing would insert a null entry, which IsClipboardFormatAvailable would
    // then count as data.
    const auto it = c.data.find(format);
    if (it != c.data.end())
        return it->second;
    const auto bitmap = c.data.find(CF_BITMAP);
    if (format == CF_DIB && bitmap != c.data.end())
        if (HGLOBAL dib = PackedDib(static_cast<HBITMAP>(bitmap->second)))
            return c.data[CF_DIB] = dib;
    // A picture another program put on the desktop's clipboard comes as a DIB only.
    const auto dib = c.data.find(CF_DIB);
    if (format == CF_BITMAP && dib != c.data.end())
        if (HBITMAP made = BitmapFromDib(dib->second))
            return c.data[CF_BITMAP] = made;
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.lock);
    // Works on a closed clipboard too, and counts a format that could be converted without trying
    // it, so GetClipboardData may still return null.
    return c.data.count(format) || (format == CF_DIB && c.data.count(CF_BITMAP)) ||
           (format == CF_BITMAP && c.data.count(CF_DIB));
}
