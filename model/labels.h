// CLabel and CLabels: the short texts drawn next to created atoms and bonds of the picture. A
// label holds its content choice, format, offset, size, colour, font and style and builds its text
// from the atom's or bond's data on request. Several labels are edited at once by intersecting
// them into one whose differing fields hold the mixed marker.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/types.h"

class CArchive;
class CAtom;
class CParm;

constexpr LONG AtomLabelTag = 322;
constexpr LONG BondLabelTag = 323;

constexpr LONG AtomLabelKind = 1;
constexpr LONG BondLabelKind = 0;

// Atom-label contents.
constexpr SHORT LabelElementSymbol = 0;
constexpr SHORT LabelSiteLabel = 1;
constexpr SHORT LabelIdentifier = 2;
constexpr SHORT LabelElementCharge = 3;
constexpr SHORT LabelCharge = 4;
constexpr SHORT LabelAtomIndividual = 5;
// Bond-label contents.
constexpr SHORT LabelBondLength = 0;
constexpr SHORT LabelBondIdentifier = 1;
constexpr SHORT LabelBondIndividual = 2;
// Bond-length format bits.
constexpr SHORT LabelPicometres = 0x01;
constexpr SHORT LabelUnit = 0x02;
constexpr SHORT LabelUncertainty = 0x04;

// Alignment; parallel runs along the bond and serves bond labels only.
constexpr SHORT LabelCentred = 0;
constexpr SHORT LabelRight = 1;
constexpr SHORT LabelLeft = 2;
constexpr SHORT LabelParallel = 3;

constexpr SHORT LabelOpaque = 0x01;  // flags

// The mixed marker of the short fields (the float and colour markers are those of the designs).
constexpr SHORT MixedShort = -1;

class CLabel : public CObject {
    DECLARE_SERIAL(CLabel)
public:
    CLabel();
    CLabel(const CLabel&) = default;
    CLabel& operator=(const CLabel&) = default;

    // Every field that differs from the other label becomes mixed; font names that differ only in
    // case count as equal. Font attributes and flags keep the bits both have.
    CLabel& Intersect(const CLabel& other);
    // Takes every field of the template that is not mixed; font attributes, flags and the text
    // always.
    void ApplyDefined(const CLabel& templ);
    BOOL IsComplete() const;
    // From and to the atom-label or bond-label defaults of the settings store, by kind.
    void LoadDefaults();
    void SaveAsDefaults() const;

    // TRUE when the text is not empty. parm is the atom's site; atomNumber its index among the
    // created atoms.
    BOOL GetAtomText(CString& out, int atomNumber, const CAtom& atom, const CParm& parm) const;
    // length in Angstrom, -999 when not measured.
    BOOL GetBondText(CString& out, int bondNumber, float length, float uncertainty) const;
    BOOL IsBondLengthLabel() const { return kind == BondLabelKind && content == LabelBondLength; }

    // Storing writes record 322 or 323 by kind; loading reads its payload, the caller having
    // taken tag and length.
    void Serialize(CArchive& ar) override;
    // The undo-snapshot form of one label.
    void SerializeBackup(CArchive& ar);

    LONG kind;
    SHORT content;
    SHORT format;
    float offset[3];  // Angstrom, relative to the atom or bond
    float size;  // Angstrom
    LONG colour;  // -1 none of its own
    char fontName[32];
    LONG fontAttributes;  // bits 0 bold, 1 italic, 2 underline, 3 strike-out
    SHORT alignment;
    SHORT flags;
    CString text;  // typed by the user; shown instead of the generated text when not empty
    CRect rect;  // where the picture last drew it; never stored in the record
};

class CLabels : public CObject {
    DECLARE_SERIAL(CLabels)
public:
    CLabels() { labels.SetSize(0, 64); }

    // Storing: every label's record in index order. Loading: one record payload, appended as a
    // new atom label.
    void Serialize(CArchive& ar) override;
    // One record payload, appended as a new bond label.
    void LoadBondLabel(CArchive& ar);
    // The undo-snapshot form; loading replaces every label.
    void SerializeBackup(CArchive& ar);
    void RemoveAll() { labels.SetSize(0, 64); }

    CArray<CLabel> labels;

private:
    void LoadLabel(CArchive& ar, LONG kind);
};
