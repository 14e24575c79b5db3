/*
 * Merges user texts, exchanges them with the settings and stores them in two forms. The record
 * form starts with tag, length and version and ends with a counted, terminated text; the snapshot
 * form has no header but adds the rectangle. In both, one sequence of transfer calls serves
 * storing and loading, so the order of those calls is the data format. The list classes' methods
 * add only the iteration, the snapshot's count and the appending of loaded texts.
 */
#include "usertexts.h"

#include "model/base/conf.h"
#include "designs.h"
#include "formattedtext.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"
#include "platform/gdi/gdiobjects.h"

#include <cstring>

IMPLEMENT_SERIAL(CUserText, CObject, 0)
IMPLEMENT_SERIAL(CUserTexts, CObject, 0)

namespace {

constexpr LONG UserTextRecordVersion = 1;
// Payload bytes without the text: version 4, position and size 12, colour 4, font 60, text count
// 4. It must change together with the fields that Serialize transfers.
constexpr LONG UserTextRecordFixedLength = 84;

template <typename T, typename M>
void MixIfDifferent(T& field, const T& other, M mixed)
{
    if (field != other)
        field = T(mixed);
}

// Always 60 bytes: 20 for the numbers, 8 for the single bytes, 32 for the face name. Both stored
// forms depend on this order.
void TransferFont(CArchive& ar, LOGFONTA& f)
{
    for (LONG* v : {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight})
        TransferField(ar, *v);
    for (BYTE* v : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision, &f.lfClipPrecision,
                    &f.lfQuality, &f.lfPitchAndFamily})
        TransferField(ar, *v);
    TransferTextField(ar, f.lfFaceName);
}

// The face name within its field, always terminated.
void SetFaceName(LOGFONTA& font, const char* name)
{
    // Clearing the whole field removes the tail of a longer earlier name, and copying at most 31
    // characters keeps the last zero. The name must not point into this same field, which is wiped
    // before the copy.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, name, strnlen(name, sizeof font.lfFaceName - 1));
}

}  // namespace

CUserText::CUserText() : position{0, 0}, size(0.5f), colour(-1) {}

// A field once mixed stays mixed in later merges, so a series of texts can be folded into the
// first one by one. Font fields not named here keep this text's values.
CUserText& CUserText::Intersect(const CUserText& other)
{
    MixIfDifferent(position[0], other.position[0], MixedValue);
    MixIfDifferent(position[1], other.position[1], MixedValue);
    MixIfDifferent(size, other.size, MixedValue);
    MixIfDifferent(colour, other.colour, MixedColour);
    if (text != other.text)
        text.Empty();
    if (std::strcmp(font.lfFaceName, other.font.lfFaceName) != 0)
        SetFaceName(font, "");
    MixIfDifferent(font.lfWeight, other.font.lfWeight, FW_NORMAL);
    MixIfDifferent(font.lfItalic, other.font.lfItalic, 0);
    MixIfDifferent(font.lfUnderline, other.font.lfUnderline, 0);
    MixIfDifferent(font.lfStrikeOut, other.font.lfStrikeOut, 0);
    return *this;
}

// Leaves the text, the rectangle and the remaining font fields as they are.
void CUserText::LoadDefaults()
{
    const auto& d = theConf.UserText;
    position[0] = d.Position[0];
    position[1] = d.Position[1];
    size = d.Size;
    colour = LONG(d.Color);
    SetFaceName(font, d.FontName);
    font.lfWeight = (d.FontAttributes & FontFlagBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (d.FontAttributes & FontFlagItalic) ? 1 : 0;
    font.lfUnderline = (d.FontAttributes & FontFlagUnderline) ? 1 : 0;
    font.lfStrikeOut = (d.FontAttributes & FontFlagStrikeOut) ? 1 : 0;
}

void CUserText::SaveAsDefaults() const
{
    auto& d = theConf.UserText;
    d.Position[0] = position[0];
    d.Position[1] = position[1];
    d.Size = size;
    // A colour of -1 becomes 0xFFFFFFFF here, and the cast in LoadDefaults turns that back into
    // -1.
    d.Color = COLORREF(colour);
    d.FontName = font.lfFaceName;
    d.FontAttributes = SHORT((font.lfWeight == FW_BOLD ? FontFlagBold : 0) | (font.lfItalic ? FontFlagItalic : 0) |
                             (font.lfUnderline ? FontFlagUnderline : 0) | (font.lfStrikeOut ? FontFlagStrikeOut : 0));
}

void CUserText::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Must agree with what WriteCountedText writes below: "Title" counts 6 with its
        // terminator, giving length 90, while an empty text counts 0 and gives 84.
        const LONG n = text.IsEmpty() ? 0 : text.GetLength() + 1;
        ar << UserTextTag << LONG(UserTextRecordFixedLength + n) << UserTextRecordVersion;
    } else {
        LONG version;
        // Read only to move the archive on to the position; the value is not used.
        ar >> version;
    }
    TransferField(ar, position[0]);
    TransferField(ar, position[1]);
    TransferField(ar, size);
    TransferField(ar, colour);
    TransferFont(ar, font);
    if (ar.IsStoring())
        WriteCountedText(ar, text);
    else
        text = ReadCountedText(ar);
}

void CUserText::SerializeBackup(CArchive& ar)
{
    TransferField(ar, position[0]);
    TransferField(ar, position[1]);
    TransferField(ar, size);
    TransferField(ar, colour);
    TransferFont(ar, font);
    TransferField(ar, text);
    for (LONG* v : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        TransferField(ar, *v);
}

void CUserTexts::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // Loaded into a local first, so an exception on short data leaves the list unchanged.
        CUserText text;
        text.Serialize(ar);
        userTexts.Add(text);
        return;
    }
    for (INT_PTR i = 0; i < userTexts.GetSize(); ++i)
        userTexts[i].Serialize(ar);
}

void CUserTexts::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(userTexts.GetSize());
        for (INT_PTR i = 0; i < userTexts.GetSize(); ++i)
            userTexts[i].SerializeBackup(ar);
        return;
    }
    // Read before the list is emptied, so a failure here keeps the old texts. A failure further on
    // leaves just the texts completed by then.
    const LONG count = ReadRecordCount(ar);
    // Text by text, so that a damaged count meets the end of the data before it can claim memory.
    userTexts.SetSize(0, 16);
    for (LONG i = 0; i < count; ++i) {
        CUserText text;
        text.SerializeBackup(ar);
        userTexts.Add(text);
    }
}
