// The atomic parameter list: the asymmetric unit of a structure, one CParm per atom site, with the
// anisotropic displacement entries (CTherm), the compositions of positions shared by several sites
// (CMixedSite) and a per-site information block (CAetInfo) that is stored and carried with its
// site. Undefined floats hold -999 and undefined indices -1.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;
class CCell;
class CComboBox;
class CListBox;
class CSymmetry;

// Site flags.
constexpr WORD SiteMixedHead = 0x0008;
constexpr WORD SiteMixedMember = 0x0010;
constexpr WORD SiteDuplicate = 0x0200;

// A charge read from a file or record: one that is no number or lies beyond any ion's (more than
// 16 in size) reads as undefined (-999).
float PlausibleCharge(float charge);

// Change bits of CParm::GetChangeFlags.
constexpr int ParmChangedElement = 0x20;
constexpr int ParmChangedPosition = 0x10;
constexpr int ParmChangedOccupancy = 0x08;
constexpr int ParmChangedDisplacement = 0x04;
constexpr int ParmChangedEsd = 0x02;
constexpr int ParmChangedOther = 0x01;

class CParm : public CObject {
    DECLARE_SERIAL(CParm)
public:
    CParm() { Init(); }
    CParm(const CParm&) = default;
    CParm& operator=(const CParm&) = default;

    // Every field but the description back to its default.
    void Init();
    // Every field of the other entry except the filter and special-position flags.
    void Copy(const CParm& other);
    // The 66-byte short form of record 288, followed by the rest of the entry when longForm is set.
    void SerializeFields(CArchive& ar, int longForm);
    int GetChangeFlags(const CParm& other) const;
    bool HasCoordinates() const;

    // Texts of the site. "4e": multiplicity (0 unless 1..192) and letter ('?' unless a letter or
    // '@'); FALSE for letter '?'.
    BOOL SetWyckoffFromText(const char* text);
    // Element symbol, then "H3" for attached hydrogens.
    CString GetTypeText() const;
    // "%6.3f", or six dots when undefined.
    CString& FormatCharge(CString& out) const;
    // Shown when 0 or more, and with all coordinates defined only when it is not exactly 1.
    CString& FormatOccupancy(CString& out) const;
    CString& GetElementChargeText(CString& out) const;
    // Type, label, charge, Wyckoff position, x, y, z and occupancy, tab- or blank-separated.
    CString& FormatListLine(CString& out, int tabbed) const;
    // Appends the rich-text data-sheet columns (bits 0x01 label, 0x02 charge, 0x04 Wyckoff
    // position, 0x40 site symmetry, 0x08 occupancy, 0x10 x, y, z, 0x20 isotropic displacement).
    CString& FormatDataSheetRow(CString& out, int columns) const;
    // "x,y,z"; FALSE, out empty, when a coordinate is undefined.
    BOOL FormatPositionText(CString& out) const;
    // True when the two sites belong to different disorder groups of one assembly, so that they
    // never stand together and are never bonded; a site of no group stands beside every other.
    bool IsAlternativeOf(const CParm& other) const;

    int previousIndex;
    BYTE element;
    signed char hydrogens;
    char label[8];
    float charge;
    float xyz[3];
    float esd[3];
    float occupancy;
    float occupancyEsd;
    char siteSymmetry[8];
    char wyckoffLetter;
    BYTE multiplicity;
    BYTE displacementKind;  // 0 none, 1 U, 2 B, 3 beta (anisotropic), 4 Uiso, 5 Biso
    BYTE engineFlags;
    float isoDisplacement;
    float isoDisplacementEsd;
    int carriedIndex;
    int typeIndex;
    int mixedSiteIndex;
    int mixedSiteHead;
    int duplicateOf;
    SHORT rigidBodyIndex;
    WORD siteFlags;
    int ellipsoidValid;
    float ellipsoid[16];  // rows 0-2 the principal axes, row 3 the radii
    CString description;
    // The site's disorder assembly and group (record 296): sites of different groups of one
    // assembly are alternatives of each other, such as a PDB entry's alternate locations.
    char disorderAssembly[8];
    char disorderGroup[8];
    int filterExcluded;
    int specialPosition;
};

class CTherm : public CObject {
    DECLARE_SERIAL(CTherm)
public:
    CTherm();
    CTherm(const CTherm&) = default;
    CTherm& operator=(const CTherm&) = default;

    void Copy(const CTherm& other);
    // The 52-byte entry of record 289.
    void Serialize(CArchive& ar) override;
    // Appends the six values with their uncertainties as data-sheet columns.
    CString& FormatDataSheetRow(CString& out) const;

    int siteIndex;
    float values[6];  // 11, 22, 33, 12, 13, 23
    float esds[6];
};

class CMixedSite : public CObject {
    DECLARE_SERIAL(CMixedSite)
public:
    static constexpr int MaxComponents = 8;

    CMixedSite();
    CMixedSite(const CMixedSite& other);
    // Copies the count and the counted components only.
    CMixedSite& operator=(const CMixedSite& other);

    WORD count;
    BYTE elements[MaxComponents];
    float charges[MaxComponents];
    float occupancies[MaxComponents];
};

class CAetInfo : public CObject {
    DECLARE_SERIAL(CAetInfo)
public:
    CAetInfo() = default;
    CAetInfo(const CAetInfo&) = default;
    CAetInfo& operator=(const CAetInfo&) = default;

    // The 20-byte block of record 291.
    void Serialize(CArchive& ar) override;

    DWORD pair[2] = {};
    DWORD triple[3] = {};
};

class CParms : public CObject {
    DECLARE_SERIAL(CParms)
public:
    CParms();
    virtual ~CParms() = default;

    void RemoveAll();

    // Records 288, 289, 290, 291 and 293. Storing writes tag and length and nothing at all for an
    // empty collection; loading starts after the tag and length words.
    void SerializeSites(CArchive& ar);
    void SerializeTherms(CArchive& ar);
    // Storing writes site index's description (nothing when it is empty); loading reads the index
    // from the record. Returns the site index handled, -1 for none.
    int SerializeSiteDescription(CArchive& ar, int index);
    // Record 296: the disorder assemblies and groups, one entry per site that has one; nothing is
    // stored when no site has. Loading passes over entries of sites the list does not hold.
    void SerializeDisorders(CArchive& ar);
    void SerializeAetInfos(CArchive& ar);
    void SerializeRigidBodyIndices(CArchive& ar);
    // The parameter-list block of undo snapshots.
    void SerializeBackup(CArchive& ar);

    int GetIsotropicDisplacementKind() const;
    int GetAnisotropicDisplacementKind() const;
    int FindThermForSite(int site) const;
    int HasCharges() const;
    int HasPartialOccupancies() const;
    int HasDefinedCoordinates() const;
    int HasFilteredSites() const;
    void SetFilterFlags(const int* values);

    // Site analysis.
    int MarkSymmetryDuplicates(const CSymmetry& symmetry, const CCell& cell);
    void FindMixedSites(const CCell& cell);
    // Without a cell, positions are compared on the fractional axes only.
    int AssignWyckoffPositions(const CSymmetry& symmetry, const CCell* cell = nullptr);
    int ComputeCoordinateSpread();
    int IsSameAtomType(const CParm& a, const CParm& b) const;

    // Labels. A label no site carries: base alone (start < 0) or base and a number from start on,
    // the base shortened so that the label keeps to seven characters.
    CString& MakeUniqueLabel(const char* base, CString& out, int start) const;
    // Every label becomes its element symbol and a running number per element; returns the sites.
    int RenumberLabels();
    void FillListBox(CListBox* list) const;
    void FillComboBox(CComboBox* combo) const;
    // counts: 28 cells, 'a'..'z' then '@' at 26. Counts the sites that are not mixed-site members,
    // dummies or protons; returns the highest index counted, -1 for none.
    int CountWyckoffLetters(WORD* counts) const;
    // "e2da": letters from '@' down to 'a' with their counts; 0 with an empty text for none.
    int GetWyckoffSequence(CString& out) const;
    // "O (-2): 0.50(2)" or the components of a mixed site; returns the number of components.
    int GetSiteCompositionText(CString& out, int site) const;

    // Fills every site's ellipsoid; defaultRadius is the radius of sites without displacement
    // parameters.
    void ComputeDisplacementEllipsoids(const CCell& cell, float defaultRadius = 0.0f);

    CArray<CParm> sites;
    CArray<CTherm> therms;
    CArray<CMixedSite> mixedSites;
    CArray<CAetInfo> aetInfos;
    int hasDisplacement;
    float spread[3];
};
