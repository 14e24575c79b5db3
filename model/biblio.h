// CBiblio and CCrystalData: the descriptive data of a structure (names and formulas of the
// compound, the publication, the origin of the data, comments and three derived texts) and its
// crystal data block (volume, densities, formula weights, melting point, R values, Z).
#pragma once

#include "datestamp.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <array>

class CArchive;

// Records of the structure record stream.
constexpr LONG CrystalDataTag = 257;
constexpr LONG BiblioOriginTag = 514;
constexpr LONG BiblioJournalTag = 518;

// Database codes of the origin block.
enum BiblioDatabase : LONG {
    DatabaseNone = 0,
    DatabaseICSD = 1,
    DatabaseCRYSTMET = 2,
    DatabaseCSD = 3,
    DatabasePDB = 4,
};

class CBiblio : public CObject {
public:
    CBiblio() { Reset(); }
    ~CBiblio() override = default;
    CBiblio(const CBiblio&) = default;
    CBiblio& operator=(const CBiblio&) = default;

    // Every text empty, both blocks zero.
    void Reset();

    // One text record (512, 515-517, 519, 520, 528-537, 544-546). Storing writes tag, length,
    // count, the text and its NUL, and nothing for an empty text; loading starts at the count,
    // the caller having taken tag and length. Any other tag does nothing.
    void SerializeTextRecord(CArchive& ar, LONG tag);
    // Records 514 and 518; loading starts at the version word.
    void SerializeOriginRecord(CArchive& ar);
    void SerializeJournalRecord(CArchive& ar);
    // The undo-snapshot form: both blocks, then every text.
    void SerializeSnapshot(CArchive& ar);

    // The text a text-record tag stores; null for any other tag.
    CString* TextOfTag(LONG tag);

    CString text512;  // kept and stored; nothing edits it
    CString comments;
    CString creationMethod;
    CString authors;
    CString title;
    CString commonName;
    CString systematicName;
    CString formulaSum;
    CString structuralFormula;
    CString analyticalFormula;
    CString mineralName;
    CString structureType;
    CString compoundSource;
    CString formulaType;
    CString wyckoffSequence;
    CString pearsonCode;
    CString text520;  // kept and stored; nothing edits it

    // Journal block: zero-terminated fields.
    char journalCode[8];
    char year[8];
    char volume[8];
    char firstPage[8];
    char lastPage[8];

    // Origin block.
    LONG database;
    DateStamp recorded;
    DateStamp updated;
    char referenceCode[16];

    CString remarks;
    CString casCode;  // Chemical Abstracts

private:
    // Every text in the order of the undo-snapshot form.
    std::array<CString*, 19> Texts();
    void SerializeOriginBlock(CArchive& ar);
    void SerializeJournalBlock(CArchive& ar);
};

class CCrystalData : public CObject {
public:
    // Every value unset: the floats -999, Z -1.
    CCrystalData();
    ~CCrystalData() override = default;
    CCrystalData(const CCrystalData&) = default;
    CCrystalData& operator=(const CCrystalData&) = default;

    // Record 257 (whole 0: tag, length and version, loading from the version word on, the caller
    // having taken tag and length) or its 40 data bytes (whole 1), either way.
    void SerializeRecord(CArchive& ar, int whole);
    // The density in g/cm3 from Z (at least 1), the calculated formula weight and the volume;
    // unset when the volume is.
    void UpdateCalculatedDensity();

    float volume;
    float volumeEsd;
    float calculatedDensity;
    float measuredDensity;
    float calculatedFormulaWeight;
    float statedFormulaWeight;
    float meltingPoint;  // K
    float rAll;
    float rObs;
    LONG z;
};
