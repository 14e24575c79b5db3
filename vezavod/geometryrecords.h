// Reported geometry in convert's in-memory structure: distances, angles, torsions and hydrogen
// bonds between atoms named by symmetry codes, each with its value and uncertainty.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/types.h"

class CArchive;

// Record 352, 26 bytes.
struct tagGEOMDIST {
    SymmetryCode codes[2];
    float distance;
    float esd;
    BYTE publish;
    BYTE bond;  // 1 listed as a bond, 0 as a contact
    friend bool operator==(const tagGEOMDIST&, const tagGEOMDIST&) = default;
};
constexpr UINT DistanceRecordSize = 26;
void TransferRecord(CArchive& ar, tagGEOMDIST& record);

// Record 353, 34 bytes.
struct tagGEOMANGLE {
    SymmetryCode codes[3];
    float angle;
    float esd;
    BYTE publish;
    BYTE extra;
    friend bool operator==(const tagGEOMANGLE&, const tagGEOMANGLE&) = default;
};
constexpr UINT AngleRecordSize = 34;
void TransferRecord(CArchive& ar, tagGEOMANGLE& record);

// Record 354, 42 bytes.
struct tagGEOMTORSION {
    SymmetryCode codes[4];
    float angle;
    float esd;
    BYTE publish;
    BYTE extra;
    friend bool operator==(const tagGEOMTORSION&, const tagGEOMTORSION&) = default;
};
constexpr UINT TorsionRecordSize = 42;
void TransferRecord(CArchive& ar, tagGEOMTORSION& record);

// Record 355, 58 bytes: donor, hydrogen, acceptor; D-H, H...A, D...A and the angle D-H...A, each
// followed by its uncertainty.
struct tagGEOMHBOND {
    SymmetryCode codes[3];
    float values[8];
    BYTE publish;
    BYTE extra;
    friend bool operator==(const tagGEOMHBOND&, const tagGEOMHBOND&) = default;
};
constexpr UINT HBondRecordSize = 58;
void TransferRecord(CArchive& ar, tagGEOMHBOND& record);
