// CDiff42: the structure-solution job data of one structure: the settings the job script is
// written from, rigid bodies and atom-type pairs, the optional expert parameters, the finished
// runs, the job state, and the texts needed to resume an interrupted run in a fresh job folder.
#pragma once

#include "extraparams.h"
#include "resultsinfo.h"

#include "model/base/diff42parms.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <memory>
#include <span>

class CPeakObs;

constexpr int JobSpareBlockSize = 60;

// One single-atom entry of a composition as the automatic settings see it: the number of such
// atoms in the cell and their charge (-999 unset).
struct AutomaticSettingsAtom {
    float count = 0;
    float charge = -999.0f;
};

// Results of CDiff42::SetAutomaticSettings.
constexpr int AutomaticSettingsMade = 0;
constexpr int AutomaticNoPeakRange = 1;
constexpr int AutomaticNoCalculatedPeak = 2;
constexpr int AutomaticUncorrelatedPeaks = 3;
constexpr int AutomaticNoIntensities = 4;

class CDiff42 : public CObject {
    DECLARE_SERIAL(CDiff42)
public:
    // Job states.
    enum : SHORT {
        NoRun = -1,
        GlobalEnded = 0,
        GlobalRunning = 1,
        GlobalStopped = 2,
        LocalEnded = 4,
        LocalRunning = 5,
        LocalStopped = 6,
    };

    CDiff42();
    CDiff42(const CDiff42&) = delete;
    CDiff42& operator=(const CDiff42&) = delete;

    // wholeObject FALSE: record 384 (tag, length and version on store; the version on load; a
    // running job reads as stopped so that it can be resumed). TRUE: the undo form.
    void SerializeRecord(CArchive& ar, BOOL wholeObject);
    // Storing: record 385 of the result at index, then its record 390 when withValues and it has
    // occupancies. Loading: appends a result and reads it.
    void SerializeResultsRecord(CArchive& ar, int index, BOOL withValues);
    // Record 390: the occupancies of the result at index; a stored index naming no result, or a
    // count of 0, changes nothing.
    void SerializeResultsValuesRecord(CArchive& ar, int index);
    // Record 388 of moleculeFiles[index]; loading appends.
    void SerializeStringRecord(CArchive& ar, int index);
    // Record 386; an empty restart text writes nothing.
    void SerializeTextRecord(CArchive& ar);
    // The length word of record 384.
    int ComputeRecordLength() const;
    // The first result whose run number is shownConfiguration, or none.
    CDiff42ResultsInfo* FindShownResult();
    // Reads the file whole into restartText (up to its first zero byte) and returns its length;
    // -1, text emptied, when it cannot be opened.
    int LoadRestartText(const char* path, int runNumber);

    // Appends a result read from the lines of an engine protocol, with the given kind, and makes
    // it the shown configuration; returns its index, -1 (nothing changed) for no lines.
    int ReadProtocol(const CStringArray& lines, int kind);
    // Appends the reports of the results (all for a negative filter, else those of that run
    // number), formatted or as protocol text, and the line of a run in progress; returns the
    // number of results.
    int AppendResultsRtf(CString& text, int runFilter, BOOL formatted) const;
    // Ranks the results by their final R-factor, undefined ones after every defined one;
    // returns the number of results.
    int RankResults();
    // The result with the lowest defined total cost among first..last (the earlier on ties; first
    // when none is defined).
    int FindLowestCostResult(int first, int last) const;

    // Chooses potential, speed, seeds, cost balance and a few expert parameters from the problem
    // (cell a, b, c, alpha, beta, gamma; the general position's operations counting centring
    // translations), and checks that every observed peak has a calculated one within 0.3 degrees
    // and that the intensities are usable. Appends what it finds to messages; returns one of the
    // Automatic... results (settings only partly made for 1, 2 and 4).
    int SetAutomaticSettings(const double* cell, int spaceGroupCode, int generalOperations,
                             const CArray<CDiff42Rigid>& molecules, std::span<const AutomaticSettingsAtom> atoms,
                             const CArray<CPeakObs>& observed, double wavelength, BOOL local, CStringArray& messages);

    // The ".pdt" section of the job's own potential (repulsion or Lennard-Jones); nothing for
    // another potential. Returns the line count, 0 when nothing was appended.
    int FormatPotentialFile(CStringArray& lines) const;
    // Merges the Buckingham, Lennard-Jones and repulsion sections of a potential file into the
    // pairs (Buckingham lines always appended, the others merged into the same pair or appended);
    // lines that do not read are skipped. Returns the lines taken.
    int ReadPotentialLines(const CStringArray& lines);

    SHORT jobState;
    SHORT shownConfiguration;  // run number of the result the structure shows
    SHORT runCounter;  // runs read so far
    SHORT startConfiguration;  // run number the last run started from
    BYTE energyOnly;
    BYTE spare2;
    SHORT dataKind;  // -1 none, 0 pattern or peak list, 1 reflection list
    SHORT radiationCode;
    float twoThetaMin;
    float twoThetaMax;
    float resolution;
    float background;
    float tempFactor;  // negative: not set
    float tInit;
    float cfWeight;  // 0 pure energy, 1 pure R-factor
    float rFactor;
    SHORT useSpaceGroup;
    SHORT zValue;
    BYTE potentialKind;  // 0 repulsion, 1 Lennard-Jones, 2 none, 3 Hofmann
    BYTE repulsionUsesCharges;
    SHORT optSpeed;
    LONG writeStep;
    LONG seed;
    LONG runCount;  // 0 or less: one run
    LONG wizardValue1;
    float wizardValue2;
    CString pendingDataFile;  // still to be copied into the job folder and loaded
    CArray<CDiff42Rigid> rigidBodies;
    CArray<CDiff42AtomTypePair> typePairs;
    std::unique_ptr<CDiff42ExtraParams> extraParams;
    CArray<CDiff42ResultsInfo> results;
    CString restartText;  // lines separated by CR LF
    LONG restartRunNumber;
    BYTE spareBlock[JobSpareBlockSize];
    double dummyScatterXray[9];
    double dummyScatterElectron[9];
    double dummyScatterNeutron;
    CStringArray moleculeFiles;
    LONG findSpaceGroup;
};
