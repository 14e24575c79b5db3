// How atoms and bonds are drawn. Designs are shared by index: a structure keeps one list of each,
// and types, atoms and bonds refer into it. For editing several objects at once two designs merge
// into one whose differing fields hold the mixed marker (colours 0x80000000, floats -999, bytes
// 255); applying a merged design back changes only the fields that are not mixed.
#pragma once

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

constexpr LONG MixedColour = LONG(0x80000000);
constexpr float MixedValue = -999.0f;
constexpr BYTE MixedByte = 255;

class CAtomDesign : public CObject {
    DECLARE_SERIAL(CAtomDesign)
public:
    CAtomDesign() { SetDefault(FALSE); }
    CAtomDesign(const CAtomDesign&) = default;
    CAtomDesign& operator=(const CAtomDesign&) = default;

    BOOL IsEqual(const CAtomDesign& other) const;
    // Every field that differs from the other design becomes its mixed marker.
    CAtomDesign& Intersect(const CAtomDesign& other);
    void ApplyDefined(const CAtomDesign& other);
    // No field mixed; the two radii do not count.
    BOOL IsComplete() const;
    // The first of interior, pattern and edge colour that is a colour; -1 when none is.
    LONG GetMainColor() const;
    // The values of a new design; invisible: radii 0.01 and style 0.
    void SetDefault(BOOL invisible);
    // Modes 1 (light bulb), 3 (black edges), 4 (grey scale), 5 (black and white); 1 when the
    // design was changed.
    int ApplyAutoFormat(int mode);
    // The 62-byte element of record 320.
    void Serialize(CArchive& ar) override;

    float ballRadius;
    float spaceFillingRadius;
    LONG interiorColour;
    LONG edgeColour;
    LONG patternColour;
    float edgeThickness;
    float patternThickness;
    BYTE style;  // 0 invisible, 1 sphere, 2 cross 1, 3 cross 2, 4 octant, 5 shadow, 6 crescent, 7 globe
    BYTE noEllipsoid;
    BYTE pen;  // 0 none, 1 solid, 2 background, 3 dashed, 4 dotted
    BYTE brush;  // 0 transparent, 1 solid, 2 background, 3..8 hatchings
    float specular[3];
    float emissive[3];
    float opacity;
    BYTE shininess;
};

class CBondDesign : public CObject {
    DECLARE_SERIAL(CBondDesign)
public:
    CBondDesign();
    CBondDesign(const CBondDesign&) = default;
    CBondDesign& operator=(const CBondDesign&) = default;

    BOOL IsEqual(const CBondDesign& other) const;
    CBondDesign& Intersect(const CBondDesign& other);
    void ApplyDefined(const CBondDesign& other);
    // No field mixed, the radius included.
    BOOL IsComplete() const;
    int ApplyAutoFormat(int mode);
    // The 50-byte element of record 321.
    void Serialize(CArchive& ar) override;

    float radius;
    LONG interiorColour;
    LONG edgeColour;
    float edgeThickness;
    BYTE style;  // 0 invisible, 1 thin, 2 thick
    BYTE fragmentation;
    BYTE pen;
    BYTE brush;
    float specular[3];
    float emissive[3];
    float opacity;
    BYTE shininess;
};

// Record 320. Serialize stores tag, length, version, count and the designs, and nothing for an
// empty list; on loading the caller has taken tag and length, and the list is set to the stored
// count.
class CAtomDesigns : public CObject {
    DECLARE_SERIAL(CAtomDesigns)
public:
    CAtomDesigns() { atomDesigns.SetSize(0, 64); }

    // The index of the first equal design, else of the appended copy.
    int Add(const CAtomDesign& design);
    void RemoveAll() { atomDesigns.RemoveAll(); }
    void Serialize(CArchive& ar) override;

    CArray<CAtomDesign> atomDesigns;
};

// Record 321, stored and read as record 320 is.
class CBondDesigns : public CObject {
    DECLARE_SERIAL(CBondDesigns)
public:
    CBondDesigns() { bondDesigns.SetSize(0, 64); }

    int Add(const CBondDesign& design);
    void RemoveAll() { bondDesigns.RemoveAll(); }
    void Serialize(CArchive& ar) override;

    CArray<CBondDesign> bondDesigns;
};
