// CDiff42ResultsInfo: what one finished engine run (or one seed of a looping run) left: its
// protocol, run parameters, pair parameters, scattering factors, step table, final costs, cell,
// space group, atoms, occupancies, connectivity, rigid bodies and reflections, with the user's
// comment and the rank the reports give it. -999 marks an unset value.
#pragma once

#include "model/base/diff42parms.h"
#include "model/base/scattering.h"
#include "powder/refl.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int MaxResultScatteringFactors = 16;
constexpr int ResultSymbolSize = 16;  // at most 15 characters and a terminating zero

// A date and time as the framework keeps it: days since 30 December 1899, the fraction being the
// time of day, and whether it is valid.
struct RunDateTime {
    enum Status : LONG { valid = 0, invalid = 1, null = 2 };
    double date = 0.0;
    LONG status = valid;
};

// The date of the six numbers (year 100..9999); invalid, date 0, for numbers out of range.
RunDateTime MakeRunDateTime(int year, int month, int day, int hour, int minute, int second);
// Year, month, day, hour, minute and second of the date, to the nearest second.
void SplitRunDateTime(const RunDateTime& time, int parts[6]);

// Values at or below this are undefined (-999 marks them).
constexpr float UndefinedValueLimit = -900.0f;

// One row of a run's step table, 20 bytes when stored.
struct tagDIFF42STEPINFO {
    LONG stepNumber = 0;
    float cost = 0;
    float controlParameter = 0;  // -999 when the source line has none
    float rFactor = 0;  // percent
    float percentFinished = 0;
};

// One atom of a run's final configuration, 24 bytes when stored.
struct tagDIFF42RESULTPARM {
    BYTE element = 0;
    BYTE multiplicity = 0;  // of the Wyckoff position
    char wyckoff = 0;
    BYTE siteFlags = 0;  // the site's flags byte; its high nibble masks fixed parameters
    float charge = 0;
    float x = 0, y = 0, z = 0;  // fractional
    LONG rigidBody = 0;  // from a protocol: number from 1, 0 none, -1 no such column
};

// The head of a connectivity entry of the structure, 16 bytes, taken and given back unchanged.
struct tagDIFF42RESULTCONN {
    LONG firstAtom = 0;
    LONG secondField = 0;
    LONG secondAtom = 0;
    signed char translation[3] = {};  // lattice translation of the second atom
    BYTE lastHeadByte = 0;
};

class CDiff42ResultsInfo : public CObject {
    DECLARE_SERIAL(CDiff42ResultsInfo)
public:
    CDiff42ResultsInfo();
    CDiff42ResultsInfo(const CDiff42ResultsInfo& other) : CDiff42ResultsInfo() { *this = other; }
    CDiff42ResultsInfo& operator=(const CDiff42ResultsInfo& other);

    // wholeObject FALSE: the body of record 385 after its version word (occupancies travel in
    // record 390); TRUE: the undo form, occupancies included.
    void SerializeData(CArchive& ar, BOOL wholeObject);
    // The bytes SerializeData(ar, FALSE) stores.
    int GetStoredSize() const;

    // The formatted report of the run as rich text.
    void AppendReportRtf(CString& text) const;
    // The protocol lines as rich text, one paragraph each.
    void AppendProtocolRtf(CString& text) const;

    CStringArray protocolLines;
    RunDateTime startTime;
    RunDateTime endTime;
    CString comment;
    SHORT runNumber;  // the job's run counter after this run
    SHORT startRun;  // the run whose configuration this one started from
    SHORT kind;  // 0 global, 1 local optimisation, 2 symmetry, other manual
    SHORT reflectionListKind;  // 1 reflection list, 0 other data, -1 no reflection table
    float paretoParameter;  // cost-function weight
    SHORT optSpeed;
    LONG seed;
    SHORT reservedRank;
    SHORT rank;  // 0 best, -1 unranked
    float rankingKey;
    float wavelength;
    float background;
    float twoThetaMin;
    float twoThetaMax;
    float twoThetaResolution;
    float tLimit;
    SHORT potentialKind;  // 0 repulsion, 1 Lennard-Jones, 2 none, 3 Hofmann
    SHORT radiationCode;
    SHORT ewaldFlag;
    SHORT endReason;  // 0 below the control-parameter limit, 1 otherwise, -1 no end line
    CArray<CDiff42AtomTypePair> pairs;
    ScatteringFactorBlock scatteringFactors[MaxResultScatteringFactors];
    SHORT scatteringCount;  // blocks in use
    float totalCost;
    float twoBodyEnergy;  // eV per atom
    float rFactor;  // percent
    float bestTempFactor;
    CArray<tagDIFF42STEPINFO> steps;
    float cell[6];  // a, b, c, alpha, beta, gamma
    LONG spaceGroupCode;  // 0 when only the symbol is known
    char spaceGroupSymbol[ResultSymbolSize];
    CArray<tagDIFF42RESULTPARM> atoms;
    CArray<float> occupancies;  // parallel to the atoms, may be empty
    CArray<tagDIFF42RESULTCONN> connectivity;
    CArray<CDiff42Rigid> rigidBodies;
    CArray<CRefl> reflections;
};
