// The site records of convert's in-memory structure, each in the layout of its structure-record
// payload: the parameter entry (one atom site), its displacement, its disorder group, the
// connection entries, and the texts that belong to a site.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CArchive;

constexpr float Unset = -999.0f;

// One atom site, record 288, 66 bytes.
struct tagPARM {
    BYTE element;  // element code 0..109 (0 unknown or dummy); 255 a failed lookup
    signed char hydrogens;  // attached hydrogen atoms
    char label[8];  // at most 7 characters and a zero byte
    float charge;
    float x, y, z;  // fractional with a cell, Cartesian without
    float sx, sy, sz;
    float occupancy;
    float occupancyEsd;
    char wyckoff;  // '?' unknown, '@' the 27th position
    BYTE multiplicity;  // 0 unknown
    BYTE displacementKind;  // 0 none, 1 Uani, 2 Bani, 3 beta, 4 Uiso, 5 Biso
    BYTE flags;
    float isotropic;
    float isotropicEsd;
    LONG attachedTo;  // site a hydrogen is attached to, -1
    LONG atomType;  // -1
    friend bool operator==(const tagPARM&, const tagPARM&) = default;
};
constexpr UINT ParmRecordSize = 66;
void TransferRecord(CArchive& ar, tagPARM& parm);
// The record's bytes as TransferRecord stores them, into out (ParmRecordSize bytes).
void StoreRecord(const tagPARM& parm, BYTE* out);
// All bytes 0, every float -999, Wyckoff letter '?', both indices -1.
void InitParm(tagPARM& parm);
// True when x, y and z are all set.
bool HasPosition(const tagPARM& parm);
// True for the kinds whose values are B, 8 pi^2 times the U (Bani, Biso).
bool HasBValues(const tagPARM& parm);

// Displacement of one site, record 289, 52 bytes: U11, U22, U33, U12, U13, U23 (or B or beta by
// the site's kind) and their uncertainties.
struct tagTHERM {
    LONG parm;
    float values[6];
    float esds[6];
    friend bool operator==(const tagTHERM&, const tagTHERM&) = default;
};
constexpr UINT ThermRecordSize = 52;
void TransferRecord(CArchive& ar, tagTHERM& therm);
// The record's bytes as TransferRecord stores them, into out (ThermRecordSize bytes).
void StoreRecord(const tagTHERM& therm, BYTE* out);

// Disorder assembly and group of a site, record 296, 20 bytes.
struct tagDISORDER {
    LONG parm;
    char assembly[8];
    char group[8];
    friend bool operator==(const tagDISORDER&, const tagDISORDER&) = default;
};
constexpr UINT DisorderRecordSize = 20;
void TransferRecord(CArchive& ar, tagDISORDER& disorder);
// The record's bytes as TransferRecord stores them, into out (DisorderRecordSize bytes).
void StoreRecord(const tagDISORDER& disorder, BYTE* out);

// A connection between two sites, record 292 (and the contact links of 298), 24 bytes.
struct tagCONN {
    SymmetryCode first;
    SymmetryCode second;
    float value;  // bond order or bond type, -999 unset
    BYTE extra[4];  // extra[1] & 0x10: a value of exactly 1
    friend bool operator==(const tagCONN&, const tagCONN&) = default;
};
constexpr UINT ConnRecordSize = 24;
void TransferRecord(CArchive& ar, tagCONN& conn);
// All zero with the value -999.
void InitConnEntry(tagCONN& conn);
// A connection from parameter entry first to entry second (indices from 0) without translations,
// with its value and the flag byte 0.
tagCONN MakeConnEntry(LONG first, LONG second, float value);

// The three sites of a hydrogen bond, record 299, 28 bytes.
struct tagHBONDLINK {
    SymmetryCode codes[3];  // donor, hydrogen, acceptor
    BYTE extra[4];
    friend bool operator==(const tagHBONDLINK&, const tagHBONDLINK&) = default;
};
constexpr UINT HBondLinkRecordSize = 28;
void TransferRecord(CArchive& ar, tagHBONDLINK& link);

// A text of a site: 290 a description, 295 a label longer than the site record's field.
struct tagTEXTCHUNK {
    CString text;
    LONG tag = -1;  // reads back as -1: the list it is in says which tag it had
    LONG parm = -1;
    friend bool operator==(const tagTEXTCHUNK&, const tagTEXTCHUNK&) = default;
};
