// CSymmetry: the space group of one structure, filled from the space-group library by code. It
// holds the operators as 3 x 4 matrices (rows of r0, r1, r2, t), the Wyckoff positions, the
// centring translations of the lattice type and the building filter, and it writes the space-group
// report that the engine reads as its space-group file.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CComboBox;
class CListBox;

class CArchive;

struct WyckoffPosition {
    BYTE multiplicity;
    char letter;  // lower case, '@' for a 27th position
    char siteSymmetry[10];  // NUL-terminated
    float matrix[12];  // the position's coordinate triplet in the operator layout
};

class CSymmetry : public CObject {
public:
    static constexpr int MaxOperators = 192;
    static constexpr int MaxLibraryOperators = 48;  // what the filter and integer tables cover
    static constexpr int MaxWyckoff = 27;
    static constexpr int MaxCentrings = 4;

    CSymmetry();
    virtual ~CSymmetry() = default;

    // Fills the tables for the current code; code 0 keeps the operators a stream gave (a group no
    // code names), else an unknown code (or 0) leaves the P 1 identity.
    int SetSpaceGroup();
    void SetCode(int newCode);
    static int DefaultCodeForNumber(int itNumber);

    void SetCentringType(int type);
    // -1 for type -1 (out untouched); 0 for a type outside 1..8 (out cleared); else the count.
    static int GetCentringTranslations(int type, float out[4][3]);

    BOOL GetOperatorMatrix(int index, float* m) const;
    // The caller passes valid indices.
    void GetSymmetryMatrix(int index, int centring, int tx, int ty, int tz, float* m) const;
    BOOL ApplyOperator(int index, const float* in, float* out) const;
    BOOL AddCentringTranslation(int centring, const float* in, float* out) const;
    BOOL RotateVector(int index, const float* in, float* out) const;
    BOOL FindOperation(const float* m, int& index, int& centring, int& tx, int& ty, int& tz) const;
    // hkl holds the reflection in entry 0 and room for twice the operator count.
    int GetEquivalentReflections(SHORT (*hkl)[3]) const;

    BOOL IsFilterActive() const;
    void SetFilterFlags(const int* operatorFlags, const int* centringFlags);

    void FormatCentringTranslation(CString& out, int centring) const;
    // Append the text of every operator, or of every centring translation (the first, zero
    // one included), in order.
    void FillOperatorComboBox(CComboBox* combo) const;
    void FillOperatorListBox(CListBox* list) const;
    void FillCentringComboBox(CComboBox* combo) const;
    void FillCentringListBox(CListBox* list) const;
    void GetSpaceGroupText(CString& out, BOOL rich) const;
    void GetCrystalSystemName(CString& out) const;
    void GetWyckoffText(CString& out, char letter) const;
    int GetSymmetryReport(CStringList& lines) const;
    static int GuessUniqueAxis(float alpha, float beta, float gamma);

    // Record 272 (or, reading, 273 when number is set: the number instead of the code); only 272
    // is ever written. Readers start after the tag and length words.
    void SerializeCodeRecord(CArchive& ar, BOOL number);
    // Record 274, or 275 when hall is set; read only.
    void LoadSymbolRecord(CArchive& ar, BOOL hall);
    void SerializeOperatorsRecord(CArchive& ar);
    // Record 277; stored only for a group no code names, whose centrings are its own.
    void SerializeCentringRecord(CArchive& ar);
    // The whole-object form of undo snapshots.
    void SerializeSnapshot(CArchive& ar);

    int code;
    int number;
    CString hermannMauguin;
    CString hall;
    float operators[MaxOperators][12];
    WyckoffPosition wyckoff[MaxWyckoff];
    int operatorCount;
    int wyckoffCount;
    float centrings[MaxCentrings][3];
    int centringCount;
    int latticeType;  // 1 P, 2 F, 3 A, 4 B, 5 C, 6 I, 7 R obverse, 8 R reverse, -1 none
    int uniqueAxis;  // 0 none, 1 a, 2 b, 3 c
    int operatorFilter[MaxLibraryOperators];
    int centringFilter[MaxCentrings];
    SHORT integerCount;
    SHORT integerRotations[MaxLibraryOperators][9];  // column by column: R00, R10, R20, R01, ...

private:
    void SetIdentityState();
    // Every operator a stream gave is made of finite values of a size a cell can have.
    bool HasSoundOperators() const;
    void RebuildIntegerRotations();
};
