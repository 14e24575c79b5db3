// CUserText and CUserTexts: free texts placed on the structure picture (a title, a remark),
// positioned relative to the centre of the picture in centimetres and drawn in a font of their
// own. The text may hold field placeholders, which the picture expands when it draws it.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/types.h"

class CArchive;

constexpr LONG UserTextTag = 324;

class CUserText : public CObject {
    DECLARE_SERIAL(CUserText)
public:
    CUserText();
    CUserText(const CUserText&) = default;
    CUserText& operator=(const CUserText&) = default;

    // Every field that differs from the other text becomes mixed: position and size -999, colour
    // 0x80000000, text and face name (compared exactly) empty, weight 400, the style bytes 0.
    CUserText& Intersect(const CUserText& other);
    // From and to the user-text defaults of the settings store.
    void LoadDefaults();
    void SaveAsDefaults() const;

    // Storing writes record 324; loading reads its payload, the caller having taken tag and
    // length.
    void Serialize(CArchive& ar) override;
    // The undo-snapshot form of one text.
    void SerializeBackup(CArchive& ar);

    float position[2];  // centimetres from the centre of the picture
    float size;  // centimetres
    LONG colour;  // -1 none of its own
    // Only the weight (400 or 700), italic, underline, strike-out and face name are set; the
    // drawn size comes from the size field.
    LOGFONTA font;
    CString text;
    CRect rect;  // where the picture last drew it; never stored in the record
};

class CUserTexts : public CObject {
    DECLARE_SERIAL(CUserTexts)
public:
    CUserTexts() { userTexts.SetSize(0, 16); }

    // Storing: every text's record in index order. Loading: one record payload, appended.
    void Serialize(CArchive& ar) override;
    // The undo-snapshot form; loading replaces every text.
    void SerializeBackup(CArchive& ar);

    CArray<CUserText> userTexts;
};
