/*
 * Moves a structure-solution job between memory and an archive in two forms, finds the shown
 * result and loads the text for a resumed run. The document form is split over tagged records, 384
 * for the settings and others for results, molecule files and restart text; the undo form is one
 * untagged pass through SerializeRecord. Storing and loading largely share their statements, so
 * the order of the fields is the format. On load, a record's tag and length must already have been
 * read, and results must be loaded before the 390 records that refer to them.
 */
#include "diff42.h"

#include "model/base/recordfields.h"

#include "model/base/conf.h"

#include "platform/core/file.h"

#include <algorithm>
#include <string>

IMPLEMENT_SERIAL(CDiff42, CObject, 0)

namespace {

constexpr LONG JobTag = 384;
constexpr LONG ResultsTag = 385;
constexpr LONG TextTag = 386;
constexpr LONG StringTag = 388;
constexpr LONG ResultsValuesTag = 390;
constexpr LONG RecordVersion = 1;
// The sum is 4 bytes of version, 78 of single fields, 60 spare bytes and two 4-byte counts: 4 + 78
// + 60 + 8 = 150. A field added to the record form must be added here too.
constexpr int JobFixedBytes = 150;  // version to the pair count, without bodies and pairs
constexpr int PairBytes = 64;

// Records 386 and 388: int32 length + 1, the text and its zero byte.
void StoreTextRecord(CArchive& ar, LONG tag, const CString& text)
{
    const LONG length = text.GetLength();
    // The length counts everything after itself: version, count, text and zero byte. For "abc" it
    // is 12, and the stored count is 4.
    ar << tag << LONG(length + 9) << RecordVersion << LONG(length + 1);
    ar.Write(text.GetString(), UINT(length + 1));
}

CString LoadTextRecord(CArchive& ar)
{
    LONG version;
    ar >> version;
    return ReadTextBytes(ar, ReadRecordCount(ar));
}

void TransferString(CArchive& ar, CString& text)
{
    TransferField(ar, text);
}

}  // namespace

CDiff42::CDiff42()
    : jobState(NoRun), shownConfiguration(0), runCounter(0), startConfiguration(0), energyOnly(0), spare2(0),
      dataKind(-1), radiationCode(SHORT(theConf.PowderPattern.RadiationType)), twoThetaMin(-999.0f),
      twoThetaMax(-999.0f), resolution(0.01f), background(0.1f), tempFactor(-999.0f), tInit(0.5f), cfWeight(0.5f),
      rFactor(-999.0f), useSpaceGroup(0), zValue(1), potentialKind(0), repulsionUsesCharges(0), optSpeed(10),
      writeStep(100), seed(-1), runCount(-1), wizardValue1(1000), wizardValue2(0.001f),
      restartRunNumber(-1), spareBlock{}, dummyScatterNeutron(theConf.PelorinKernel.DumScatterN), findSpaceGroup(0)
{
    // SerializeRecord does not transfer the dummy scattering values, so a loaded job keeps those
    // the configuration held when the object was constructed.
    std::copy_n(theConf.PelorinKernel.DumScatterX, 9, dummyScatterXray);
    std::copy_n(theConf.PelorinKernel.DumScatterE, 9, dummyScatterElectron);
}

int CDiff42::ComputeRecordLength() const
{
    // Must match what SerializeRecord writes after the length word. Two pairs and no rigid bodies
    // give 150 + 2 * 64 = 278.
    int length = JobFixedBytes + PairBytes * int(typePairs.GetSize());
    for (INT_PTR i = 0; i < rigidBodies.GetSize(); ++i)
        length += rigidBodies[i].GetStoredSize();
    return length;
}

void CDiff42::SerializeRecord(CArchive& ar, BOOL wholeObject)
{
    if (!wholeObject) {
        if (ar.IsStoring()) {
            ar << JobTag << LONG(ComputeRecordLength()) << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
    }
    for (SHORT* v : {&jobState, &shownConfiguration, &runCounter, &startConfiguration})
        TransferField(ar, *v);
    TransferField(ar, energyOnly);
    TransferField(ar, spare2);
    TransferField(ar, dataKind);
    TransferField(ar, radiationCode);
    for (float* v : {&twoThetaMin, &twoThetaMax, &resolution, &background, &tempFactor, &tInit, &cfWeight, &rFactor})
        TransferField(ar, *v);
    TransferField(ar, useSpaceGroup);
    TransferField(ar, zValue);
    TransferField(ar, potentialKind);
    TransferField(ar, repulsionUsesCharges);
    TransferField(ar, optSpeed);
    for (LONG* v : {&writeStep, &seed, &runCount, &wizardValue1})
        TransferField(ar, *v);
    TransferField(ar, wizardValue2);
    TransferField(ar, restartRunNumber);
    if (wholeObject)
        TransferField(ar, pendingDataFile);
    // The spare bytes are kept as loaded and written back unchanged. A short read throws, because
    // the arrays that follow could not be read from the right place.
    if (ar.IsStoring())
        ar.Write(spareBlock, JobSpareBlockSize);
    else if (ar.Read(spareBlock, JobSpareBlockSize) != JobSpareBlockSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    TransferArray(ar, rigidBodies, [](CArchive& a, CDiff42Rigid& r) { r.Serialize(a); });
    TransferArray(ar, typePairs, [](CArchive& a, CDiff42AtomTypePair& p) { p.Serialize(a); });

    // The record form ends here. On load a running state moves up by one, 1 to 2 or 5 to 6; the
    // undo form keeps the state as it was.
    if (!wholeObject) {
        // A document saved while its engine ran opens as an interrupted job.
        if (ar.IsLoading() && (jobState == GlobalRunning || jobState == LocalRunning))
            ++jobState;
        return;
    }
    TransferArray(ar, results, [](CArchive& a, CDiff42ResultsInfo& r) { r.SerializeData(a, TRUE); });
    TransferArray(ar, moleculeFiles, TransferString);
    LONG hasExtraParams = extraParams ? 1 : 0;
    TransferField(ar, hasExtraParams);
    if (ar.IsLoading()) {
        if (hasExtraParams == 0)
            extraParams.reset();
        else if (!extraParams)
            extraParams = std::make_unique<CDiff42ExtraParams>();
    }
    if (extraParams)
        extraParams->SerializeRecord(ar, TRUE);
    // Kept with the run number above, so that an undone run does not leave another run's text.
    TransferField(ar, restartText);
    TransferField(ar, findSpaceGroup);
}

void CDiff42::SerializeResultsRecord(CArchive& ar, int index, BOOL withValues)
{
    if (ar.IsStoring()) {
        CDiff42ResultsInfo& result = results[index];
        ar << ResultsTag << LONG(result.GetStoredSize() + 4) << RecordVersion;
        result.SerializeData(ar, FALSE);
        if (withValues && !result.occupancies.IsEmpty())
            SerializeResultsValuesRecord(ar, index);
        return;
    }
    LONG version;
    ar >> version;
    // Filled before it is added, so that a read that throws leaves no partly read result in the
    // array. The index parameter plays no part in loading.
    CDiff42ResultsInfo result;
    result.SerializeData(ar, FALSE);
    results.Add(result);
}

void CDiff42::SerializeResultsValuesRecord(CArchive& ar, int index)
{
    if (ar.IsStoring()) {
        const CArray<float>& values = results[index].occupancies;
        const LONG count = LONG(values.GetSize());
        ar << ResultsValuesTag << LONG(12 + 4 * count) << RecordVersion << LONG(index) << count;
        for (INT_PTR i = 0; i < count; ++i)
            ar << values[i];
        return;
    }
    LONG version, stored;
    ar >> version >> stored;
    CArray<float> values;
    LoadArrayElements(ar, values, ReadRecordCount(ar), [](CArchive& a, float& v) { a >> v; });
    // The values are read in full before this test, so the archive stands at the end of the record
    // even when they are dropped. The index from the record decides, not the parameter.
    if (stored >= 0 && stored < results.GetSize() && !values.IsEmpty())
        results[stored].occupancies.Copy(values);
}

void CDiff42::SerializeStringRecord(CArchive& ar, int index)
{
    // The record holds no index, so the names come back in the order in which they were stored.
    if (ar.IsStoring())
        StoreTextRecord(ar, StringTag, moleculeFiles[index]);
    else
        moleculeFiles.Add(LoadTextRecord(ar));
}

void CDiff42::SerializeTextRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!restartText.IsEmpty())
            StoreTextRecord(ar, TextTag, restartText);
        return;
    }
    restartText = LoadTextRecord(ar);
}

CDiff42ResultsInfo* CDiff42::FindShownResult()
{
    // Run numbers are compared, not array positions. The pointer leads into results, so do not
    // hold it while results are added or removed.
    for (INT_PTR i = 0; i < results.GetSize(); ++i)
        if (results[i].runNumber == shownConfiguration)
            return &results[i];
    return nullptr;
}

int CDiff42::LoadRestartText(const char* path, int runNumber)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        restartText.Empty();
        return -1;
    }
    std::string bytes;
    char piece[4096];
    for (UINT got; (got = file.Read(piece, sizeof piece)) > 0;)
        bytes.append(piece, got);
    // The text stops at the first zero byte, but the returned length counts the whole file: "ab",
    // a zero byte and "cd" give a text of 2 characters and return 5. When the file cannot be
    // opened, restartRunNumber keeps its old value.
    restartText = CString(bytes.c_str());
    restartRunNumber = runNumber;
    return int(bytes.size());
}
