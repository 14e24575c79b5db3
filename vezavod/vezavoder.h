// CVezavoder: the converter behind one conversion call. Besides the formats, paths and files of
// the run it holds one structure in memory, in the shape in which the structure record stores
// it: a format reader fills it, the record writer turns it into a structure record, the record
// reader fills it again from a record, and a format writer reads it. Reset clears it before
// every structure.
#pragma once

#include "centrings.h"
#include "cifsourceblocks.h"
#include "geometryrecords.h"
#include "structureblocks.h"
#include "pictureblocks.h"
#include "picturerecords.h"
#include "siterecords.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/file.h"
#include "platform/core/types.h"

#include <string>
#include <string_view>

class CArchive;
class CCell;
class CVezavodProgress;
class OrvixRecord;

// The text records that follow the journal block, in the order the record writer emits them.
inline constexpr LONG TrailingTextTags[] = {521, 528, 529, 516, 515, 530, 531, 532, 533,
                                            534, 535, 544, 536, 537, 545, 546, 519, 520};
constexpr UINT JournalFieldSize = 8;

// Structure-record results of the reader: a head that is no record, a record of an unknown
// version or a payload that does not fit its framing.
constexpr int RecordHeadError = -20;
constexpr int RecordSyntaxError = -22;

class CVezavoder {
public:
    static constexpr int MaxOperators = 384;  // what a structure record may carry
    static constexpr int MaxFileOperators = 192;
    static constexpr int MaxCentrings = MaxCentringTranslations;

    CVezavoder(int fromFormat, int toFormat, const CString& source, const CString& destination);
    CVezavoder(const CVezavoder&) = delete;
    CVezavoder& operator=(const CVezavoder&) = delete;

    // Empties every text, list and array, zeroes dates, origin and journal blocks, sets the cell
    // and crystal data to -999 (Z, space-group code and number to -1), clears the operators and
    // centrings (centring type -1) and gives the picture blocks their defaults.
    void Reset();

    // Sets the centring count and vectors of a lattice type: 1 (or -1) P, 2 F, 3 A, 4 B, 5 C,
    // 6 I, 7 R obverse, 8 R reverse; any other type leaves none. The zero vector comes first.
    void SetCentringVectors(int latticeType);

    // Writes the structure as one structure record at the archive's position. The polyhedra are
    // consumed as they are written. A write error raises the file exception of the archive's file.
    void WriteRecordStream(CArchive& ar);

    // Reads structure index of the input (at its entry of m_aStructureOffsets) into the
    // structure: 1, RecordHeadError for a wrong head, RecordSyntaxError for a wrong version, a
    // payload that does not fit its framing or a structure that holds a number no structure
    // holds (HoldsStructureNumbers). Arrays are replaced, lists appended to, so it reads
    // into a reset converter. A short input raises the archive's end-of-file error; an index
    // outside the table is RecordHeadError.
    int ReadStructureRecord(int index);
    int ReadRecordStream(CArchive& ar);

    // Completes a structure read from a foreign file before it is written: trims the codes,
    // recomputes the volume, settles the space-group code through orvix, assigns Wyckoff
    // positions, converts SHELX occupancies, fills the derived descriptors and renumbers the
    // symmetry codes of the geometry lists onto orvix's operators. 1 with a code above 0, else 0.
    int ResolveSpaceGroup();
    // True when the cell, the sites and their displacements hold only finite numbers within what
    // a structure holds (charges within an ion's). A structure read that holds another is the
    // reader's syntax error, whichever field of its format gave the number, so that neither the
    // analysis of the import nor a writer meets it.
    bool HoldsStructureNumbers() const;
    // Gives every placed site the Wyckoff letter and multiplicity of the first position, from
    // the last down, that it lies on; the number of sites placed, -1 when orvix has no
    // positions for the code.
    int AssignWyckoffPositions();
    // Rewrites a code that names a file operator into the record's operator and centring
    // numbering; 0, code unchanged, when no record operator matches.
    int RemapSymmetryCode(SymmetryCode& code, const OrvixRecord& record) const;

    // The drivers. ImportFile turns the foreign source into a container at the existing
    // destination; ExportFile turns a container or structure record into the foreign
    // destination. Each returns the number of structures or the code that stopped it. The import
    // reads the source where it lies, in pieces: the progress window shows before a large
    // source has been read, and only one structure's text is held at a time.
    int ImportFile();
    int ExportFile();
    // Fills m_aStructureOffsets from the start of m_fileIn (a CIF's through m_cifBlocks): the
    // count, -20 or -32.
    int CountStructures();
    // Structure index of the source into the reset structure: the reader's result, -3 for an
    // index outside the source, -17 for a format without a reader, -22 for a structure that holds
    // a number no structure holds.
    int ReadStructure(int index);
    // The structure to the output in the destination format: the writer's result, -18 for a
    // format without a writer.
    int WriteStructure(int index);
    // Whether a destination format has a writer.
    static bool CanWrite(int format);

    // Progress, through m_pProgress when there is one.
    void BeginProgress(int writing);
    void SetProgressRange(int count);
    void SetProgressPos(int i);
    void ShowRunningCount(int n);
    void EndProgress();
    int PollUserBreak();
    CVezavodProgress* m_pProgress = nullptr;
    // The string that says why a conversion failed where the result's own says too little; 0: none.
    UINT m_nFailureText = 0;

    // Format readers and writers. The readers read the whole input from its start into the
    // reset structure: 1 (the XYZ reader its atom count) or -22.
    int ReadXyz();
    // An extended XYZ comment line's Lattice: the cell of its three vectors, the sites' Cartesian
    // positions turned into fractions of them, P 1; false, nothing changed, without one that spans
    // a volume.
    bool ReadExtendedXyzLattice(const std::string& comment);
    // CIF: ReadCif reads data block index of the source (its text a piece at a time through
    // m_cifBlocks, which CountStructures filled) and returns 1, or -1 for an index outside the
    // source; a stray value shows the syntax message and ends the block with what was read. A
    // block whose atoms are listed only under the macromolecular form's names (_atom_site.Cartn_x)
    // is not read: -17, its reason in m_nFailureText.
    // WriteCif writes one data block; 1.
    int ReadCif(int index);
    int WriteCif();
    int WriteXyz();
    int ReadEngineConfiguration();
    // The old binary structure file: ReadOldBinary reads structure index (1, or -20 for a head,
    // count, offset or index that does not fit its block and the file); WriteOldBinary appends
    // the structure as one block to m_fileOut and notes its position as entry index of
    // m_aOutputOffsets (1, or -21 for a structure whose texts, counts or indices do not fit the
    // format's fields). The export driver writes the file head and the table.
    int ReadOldBinary(int index);
    int WriteOldBinary(int index);
    // The packed forms of the old binary format to the record's (flag 1) and back (flag 0).
    static void VezavodAtomDesign(BYTE* old, AtomDesignRecord& design, int flag);
    static void VezavodBondDesign(BYTE* old, BondDesignRecord& design, int flag);
    static void VezavodLabel(BYTE* old, LabelRecord& label, int flag);
    static void VezavodUserText(BYTE* old, UserTextRecord& text, int flag);
    // The 32 bytes after the old polyhedron record's first 16-bit value and the record's head.
    static void VezavodPolyhedronDesign(BYTE* old, PolyhedronRecord& polyhedron, int flag);
    int ReadEngineMolecule();
    // SHELX instruction and result files: ReadShelx reads the whole source into the reset
    // structure (SFAC numbers outside the list give element 0, lines it cannot use are skipped)
    // and returns 1; WriteShelx writes the structure and END; 1.
    int ReadShelx();
    int WriteShelx();
    // PDB entries: ReadPdb reads entry index (1, or -1 for an index outside the source); WritePdb
    // writes one entry ending in END; 1.
    int ReadPdb(int index);
    int WritePdb();
    // The text of structure index of the input, from its start to the next structure's start
    // or the end of the input; empty for an index outside the table.
    std::string EntryText(int index);
    // Where structure index of the input ends: the next structure's start or the input's end.
    ULONGLONG EntryEnd(int index);
    // CRYSTIN cards: ReadCrystin reads one structure's text (1, or -22 when it does not begin
    // with a 0000 card); WriteCrystin appends the structure numbered index + 1; 1.
    int ReadCrystin(std::string_view text);
    int WriteCrystin(int index);
    // CSD FDAT: ReadFdat reads one entry's text and its block of the journal file beside the
    // source (1, or -22 for counts and numbers the format cannot hold); WriteFdat appends the
    // entry to m_fileOut and its journal block to m_fileAux when that is open; 1. An entry whose
    // reference code would not start an entry is named "S" and its number index + 1.
    int ReadFdat(std::string_view text);
    int WriteFdat(int index);
    // The text exports of the metal, Pauling File and phase-file databases: entry index of the
    // source; 1, or -1 for an index outside the source.
    int ReadCrystmet(int index);
    int ReadLpf(int index);
    int ReadXpertIdf(int index);
    // Labels every site by its element and running number within that element: C1, C2, O1.
    void RelabelSitesByElement();
    // Molecule files: each molecule in Cartesian Angstrom with its bonds as connection entries;
    // bonds that name an atom outside the molecule are dropped. ReadMdl reads molfile index of
    // an SD file (1, -1 for an index outside the file, -22 for a counts or atom line that does
    // not scan) and labels the sites by element; the Sybyl readers take the whole file (1 or
    // -22), a MOL2 cell turning the sites fractional. ReadCssr reads the one structure of a CSSR
    // file with its cell and connectivity (1 or -22).
    int ReadMdl(int index);
    int ReadSybylMol();
    int ReadMol2();
    int ReadCssr();
    // The kplot dialogue file: the title, cell, symbol and sites of the whole file (1 or -22);
    // WriteKplot writes the structure as one dialogue block (1).
    int ReadKplot();
    int WriteKplot();
    // Converts every placed site from Cartesian Angstrom to fractions of the cell (a along x, b
    // in the xy plane); false, the sites unchanged, when the cell spans no volume.
    bool MakeSitesFractional();
    // Sets the metric of the structure's cell; false when the cell is incomplete or spans no
    // volume, and the sites' coordinates are then Cartesian Angstrom.
    bool MakeCellMetric(CCell& cell) const;

    // Derived descriptors.
    // Writes the sum formula; the formula weight per formula unit, -999 when no site counts.
    float ComputeSumFormula();
    // The formula units per cell that the sites' contents make of the formula weight, rounded to
    // the nearest whole number; 0 without a formula weight or a site that counts.
    LONG DeriveFormulaUnits() const;
    // Counts the Wyckoff letters of the counting sites (a..z, then '@'); the index of the last
    // counted site, -1 when none counts.
    int CountWyckoffLetters(WORD (&counts)[27]) const;
    // The ANX formula; empty when no species counts.
    CString ComputeAnxFormula() const;
    // The Pearson symbol; empty when orvix has no record for the code.
    CString ComputePearsonSymbol() const;
    // The Wyckoff sequence, the ANX formula (of at most 1000 sites) and the Pearson symbol, those
    // not yet set, from one ordering of the sites.
    void FillSiteDescriptors();

    // Run state.
    CArray<LONG> m_aStructureOffsets;
    // A PDB source's count of site records in each entry, beside m_aStructureOffsets.
    CArray<LONG> m_aEntryAtomRecords;
    CArray<LONG> m_aOutputOffsets;
    int m_nFromFormat;
    int m_nToFormat;
    int m_nStructures = 0;
    CString m_strSource;
    CString m_strDest;
    CStdioFile m_fileIn;
    CStdioFile m_fileOut;
    CStdioFile m_fileAux;  // the journal file beside an FDAT destination
    CifSourceBlocks m_cifBlocks;  // how a CIF source's blocks are read

    // Texts, by their record tags.
    CString m_strTitle;  // 511
    CString m_strText512;  // 512
    VezavodDate m_dateCreated;  // 513
    VezavodDate m_dateUpdated;
    LONG m_nDatabase;  // 514: 0 none, 1 ICSD, 2 MDF, 3 CSD, 4 PDB, 5 Pauling File, 7 COD
    VezavodDate m_dateRecorded;
    VezavodDate m_dateRevised;
    char m_szRefCode[16];
    CString m_strCasCode;  // 517
    char m_szCoden[JournalFieldSize];  // 518
    char m_szYear[JournalFieldSize];
    char m_szVolume[JournalFieldSize];
    char m_szFirstPage[JournalFieldSize];
    char m_szLastPage[JournalFieldSize];
    CString m_strJournalName;  // 521
    CString m_strAuthors;  // 528
    CString m_strPublTitle;  // 529
    CString m_strPublComment;  // 516
    CString m_strText515;  // 515
    CString m_strNameCommon;  // 530
    CString m_strNameSystematic;  // 531
    CString m_strStructureType;  // 532
    CString m_strFormulaSum;  // 533
    CString m_strFormulaStructural;  // 534
    CString m_strFormulaAnalytical;  // 535
    CString m_strAnxFormula;  // 544
    CString m_strMineralName;  // 536
    CString m_strCompoundSource;  // 537
    CString m_strWyckoffSequence;  // 545
    CString m_strCreationMethod;  // 519
    CString m_strRemarks;  // 520
    CString m_strPearsonSymbol;  // 546

    // Numbers.
    float m_cell[12];  // 256: a, b, c, alpha, beta, gamma, then their s.u.s
    tagCRYSTALDATA m_crystalData;  // 257
    int m_nSpaceGroupCode;  // 272: 100 x number + setting
    int m_nSpaceGroupNumber;  // 273
    CString m_strHmSymbol;  // 274
    CString m_strHallSymbol;  // 275
    int m_nOperators;  // 276
    float m_aOperators[MaxOperators][12];
    int m_nFileOperators;  // as the file listed them, before centrings were split off
    float m_aFileOperators[MaxFileOperators][12];
    int m_nCentrings;  // 277
    float m_aCentrings[MaxCentrings][3];
    int m_nCentringType;  // 1 P, 2 F, 3 A, 4 B, 5 C, 6 I, 7 R obverse, 8 R reverse; -1

    // Arrays and lists, by their record tags.
    CArray<tagPARM> m_aParms;  // 288
    CArray<tagTEXTCHUNK> m_aSiteTexts;  // 290
    CArray<tagTEXTCHUNK> m_aLongLabels;  // 295
    CArray<tagTHERM> m_aTherms;  // 289
    CArray<tagDISORDER> m_aDisorders;  // 296
    CArray<tagCONN> m_aConns;  // 292
    CArray<tagCONN> m_aContactLinks;  // 298
    CArray<tagHBONDLINK> m_aHBondLinks;  // 299
    CArray<tagATOMTYPE> m_aAtomTypes;  // 304
    CArray<tagBONDTYPE> m_aBondTypes;  // 305
    CArray<tagATOM> m_aAtoms;  // 306
    CArray<tagBOND> m_aBonds;  // 307
    CArray<AtomDesignRecord> m_aAtomDesigns;  // 320
    CArray<BondDesignRecord> m_aBondDesigns;  // 321
    CArray<LabelRecord> m_aAtomLabels;  // 322
    CArray<LabelRecord> m_aBondLabels;  // 323
    CArray<UserTextRecord> m_aUserTexts;  // 324
    CArray<PolyhedronRecord> m_listPolyhedra;  // 308
    LegendBlock m_legend;  // 325
    CoordSystemBlock m_coordSystem;  // 326
    DisplayDataBlock m_displayData;  // 336
    CArray<tagGEOMDIST> m_aDistances;  // 352
    CArray<tagGEOMANGLE> m_aAngles;  // 353
    CArray<tagGEOMTORSION> m_aTorsions;  // 354
    CArray<tagGEOMHBOND> m_aHBonds;  // 355

    // The text member of a text record tag; null for any other tag.
    CString* TextOfTag(LONG tag);

private:
    // ReadStructure's reader of the source format.
    int ReadSourceStructure(int index);
    // Connections that name a site outside the parameter list are dropped.
    void DropConnectionsOutsideSites();
    // The import loop over the counted structures; the head is written.
    int ImportStructures(int count);
    // The export loop over m_aStructureOffsets.
    int ExportStructures(int count);

    // One tagged record after its tag and length: 1, or RecordSyntaxError.
    int ReadRecord(CArchive& ar, LONG tag, LONG length);
};
