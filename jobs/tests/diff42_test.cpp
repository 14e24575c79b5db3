/*
 * Compares the bytes that a CDiff42 job and its results write to an archive with records built by
 * hand, then loads such records back, including damaged ones. FillJob and FillResult set the
 * values, and JobRecord and ResultBody repeat them as literals in stored order, so a change on one
 * side must be made on the other. Writers emit a head of record number and length, while readers
 * expect it to have been consumed already. The snapshot form, chosen by a TRUE flag, is checked by
 * a round trip instead of a fixed layout. Defaults, copying and restart files are covered as well.
 */
#include "jobs/diff42.h"

#include "model/base/conf.h"
#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace recordbytes;

namespace {

// Drops the two 32-bit head values, record number and length, because the Serialize functions
// start reading behind them. The record must hold at least 8 bytes, and only the first head is
// removed if several records follow each other.
Bytes WithoutHead(const Bytes& record)
{
    return Bytes(record.begin() + 8, record.end());
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// One atom and one bond, so that both nested arrays are written. The bond joins atom 0 to itself,
// as there is no other index to name. The body takes 92 bytes in a record.
CDiff42Rigid SmallBody()
{
    CDiff42Rigid body;
    body.copies = 1, body.placeFlags = 1, body.anchorAtom = 0;
    body.position[0] = 0.5f, body.position[1] = 0.25f, body.position[2] = 0.125f;
    body.SetName("water");
    tagDIFF42RIGIDATOM atom;
    atom.element = 8, atom.number = 1, atom.charge = -0.8f, atom.x = 0.5f;
    body.atoms.Add(atom);
    tagDIFF42RIGIDBOND bond;
    bond.atom1 = 0, bond.atom2 = 0, bond.bondValue = -1.0f;
    body.bonds.Add(bond);
    return body;
}

// Takes 64 bytes in a record; the length sums below depend on that.
CDiff42AtomTypePair SmallPair()
{
    CDiff42AtomTypePair pair;
    pair.element1 = 8, pair.element2 = 14, pair.charge1 = -2, pair.charge2 = 4, pair.ljA = 1500.25;
    return pair;
}

// The filled fields of job settings, one distinct value each.
void FillJob(CDiff42& job)
{
    job.jobState = 1, job.shownConfiguration = 3, job.runCounter = 4, job.startConfiguration = 2;
    job.energyOnly = 1, job.spare2 = 7, job.dataKind = 0, job.radiationCode = 21;
    job.twoThetaMin = 4.5f, job.twoThetaMax = 60.25f, job.resolution = 0.02f, job.background = 0.2f;
    job.tempFactor = 2.5f, job.tInit = 0.75f, job.cfWeight = 0.625f, job.rFactor = 11.5f;
    job.useSpaceGroup = 1, job.zValue = 4, job.potentialKind = 3, job.repulsionUsesCharges = 1, job.optSpeed = 7;
    job.writeStep = 250, job.seed = 12345, job.runCount = 5, job.wizardValue1 = 2000, job.wizardValue2 = 0.005f;
    job.restartRunNumber = 3;
    // Byte i holds i + 1, so a shifted or shortened block shows up at once; the load test checks
    // that index 59 holds 60.
    for (int i = 0; i < JobSpareBlockSize; ++i)
        job.spareBlock[i] = BYTE(i + 1);
    job.rigidBodies.Add(SmallBody());
    job.typePairs.Add(SmallPair());
}

// Serialize handles both directions and is therefore not const; the cast lets a const body be
// stored.
Bytes BodyBytes(const CDiff42Rigid& body)
{
    return Store([&](CArchive& ar) { const_cast<CDiff42Rigid&>(body).Serialize(ar); });
}

Bytes PairBytes(const CDiff42AtomTypePair& pair)
{
    return Store([&](CArchive& ar) { const_cast<CDiff42AtomTypePair&>(pair).Serialize(ar); });
}

// Record 384 of FillJob's job, from the layout table.
Bytes JobRecord(const CDiff42& job, int state)
{
    // The nested parts come from their own Serialize, so this builder checks their place and total
    // length in the record but not their inner layout.
    const Bytes body = BodyBytes(job.rigidBodies[0]);
    const Bytes pair = PairBytes(job.typePairs[0]);
    Bytes b;
    Put32(b, 384);
    // The length leaves out the 8-byte head. The 150 covers the 142 bytes of fixed fields and the
    // two 32-bit array counts; the rest is one pair of 64 and one body of 60 + 20 + 12.
    Put32(b, 150 + 64 + 60 + 20 + 12);
    Put32(b, 1);
    // The state is a parameter so that the load test can build records for states other than the
    // one FillJob sets.
    for (int v : {state, 3, 4, 2})
        Put16(b, v);
    Put8(b, 1);
    Put8(b, 7);
    Put16(b, 0);
    Put16(b, 21);
    for (float v : {4.5f, 60.25f, 0.02f, 0.2f, 2.5f, 0.75f, 0.625f, 11.5f})
        PutFloat(b, v);
    Put16(b, 1);
    Put16(b, 4);
    Put8(b, 3);
    Put8(b, 1);
    Put16(b, 7);
    for (int v : {250, 12345, 5, 2000})
        Put32(b, v);
    PutFloat(b, 0.005f);
    Put32(b, 3);
    for (int i = 0; i < JobSpareBlockSize; ++i)
        Put8(b, i + 1);
    // Checks the builder itself before the variable part: 8 bytes of head, 82 of fields and 60 of
    // spare block.
    EXPECT_EQ(b.size(), 8u + 142u);
    Put32(b, 1);
    Append(b, body);
    Put32(b, 1);
    Append(b, pair);
    return b;
}

void FillResult(CDiff42ResultsInfo& r)
{
    r.protocolLines.Add("Calculation started");
    // The empty line is here on purpose, since it is stored differently from the others.
    r.protocolLines.Add("");
    r.protocolLines.Add("R = 5");
    r.startTime.date = 45000.25;
    r.endTime.date = 45000.5;
    r.comment = "best";
    r.runNumber = 3, r.startRun = 2, r.kind = 1, r.reflectionListKind = 0;
    r.paretoParameter = 0.5f, r.optSpeed = 9, r.seed = 77, r.reservedRank = -1, r.rank = 0;
    r.rankingKey = 5.5f, r.wavelength = 1.5406f, r.background = 0.1f, r.twoThetaMin = 5, r.twoThetaMax = 50;
    r.twoThetaResolution = 0.01f, r.tLimit = 0.001f;
    r.potentialKind = 1, r.radiationCode = 10, r.ewaldFlag = 1, r.endReason = 0;
    r.totalCost = 1.25f, r.twoBodyEnergy = -0.5f, r.rFactor = 5.5f, r.bestTempFactor = 2.0f;
    const float cell[6] = {5, 6, 7, 90, 100, 90};
    std::memcpy(r.cell, cell, sizeof cell);
    r.spaceGroupCode = 1401;
    // Copies just the text and its terminator. The layout stores 16 bytes, so the rest of the
    // buffer has to be zero already for the bytes to match.
    std::strcpy(r.spaceGroupSymbol, "P 1 21/c 1");
    r.pairs.Add(SmallPair());
    r.scatteringCount = 1;
    r.scatteringFactors[0].element = 8;
    r.scatteringFactors[0].charge = -2;
    for (int i = 0; i < 9; ++i)
        r.scatteringFactors[0].coefficients[i] = 0.5 * i;
    tagDIFF42STEPINFO step;
    step.stepNumber = 100, step.cost = 2, step.controlParameter = -999, step.rFactor = 20, step.percentFinished = 50;
    r.steps.Add(step);
    tagDIFF42RESULTPARM atom;
    atom.element = 14, atom.multiplicity = 4, atom.wyckoff = 'e', atom.siteFlags = 16;
    atom.charge = 4, atom.x = 0.125f, atom.y = 0.25f, atom.z = 0.375f, atom.rigidBody = -1;
    r.atoms.Add(atom);
    r.occupancies.Add(0.5f);
    tagDIFF42RESULTCONN conn;
    // The middle translation is left at its default, which the layout expects to be 0.
    conn.firstAtom = 0, conn.secondField = 9, conn.secondAtom = 0;
    conn.translation[0] = -1, conn.translation[2] = 1, conn.lastHeadByte = 0x80;
    r.connectivity.Add(conn);
    r.rigidBodies.Add(SmallBody());
    CRefl refl;
    refl.h = 1, refl.k = -1, refl.l = 0, refl.multiplicity = 4, refl.twoThetaObs = 12.5, refl.iCalcRel = 1000;
    r.reflections.Add(refl);
}

// The body of record 385 for FillResult's result, from the layout table.
Bytes ResultBody(const CDiff42ResultsInfo& r)
{
    Bytes b;
    Put32(b, 3);
    // The length word counts the terminator: 19 characters and a zero make 20. The explicit length
    // given to std::string keeps that zero.
    Put16(b, 20);
    PutText(b, std::string("Calculation started\0", 20));
    // An empty line is a length word of 1 with no byte after it, not even the terminator. A reader
    // that fetched one byte here would be off for the rest of the record.
    Put16(b, 1);
    Put16(b, 6);
    PutText(b, std::string("R = 5\0", 6));
    PutDouble(b, 45000.25);
    PutDouble(b, 45000.5);
    Put32(b, 5);
    PutText(b, std::string("best\0", 5));
    // Marks the start of the fixed-size block that runs from the run number to the space group
    // symbol, so that its 118 bytes can be checked separately from the texts before it.
    const size_t block = b.size();
    for (int v : {3, 2, 1, 0})
        Put16(b, v);
    PutFloat(b, 0.5f);
    Put16(b, 9);
    Put32(b, 77);
    Put16(b, -1);
    Put16(b, 0);
    for (float v : {5.5f, 1.5406f, 0.1f, 5.0f, 50.0f, 0.01f, 0.001f})
        PutFloat(b, v);
    for (int v : {1, 10, 1, 0})
        Put16(b, v);
    for (float v : {1.25f, -0.5f, 5.5f, 2.0f, 5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f})
        PutFloat(b, v);
    Put32(b, 1401);
    PutText(b, std::string("P 1 21/c 1\0\0\0\0\0\0", 16));
    EXPECT_EQ(b.size() - block, 118u);
    Put32(b, 1);
    Append(b, PairBytes(r.pairs[0]));
    // This count has 16 bits, unlike the 32-bit array counts around it, and just the entries in
    // use follow.
    Put16(b, 1);
    Put16(b, 8);
    Put16(b, -2);
    for (int i = 0; i < 9; ++i)
        PutDouble(b, 0.5 * i);
    Put32(b, 1);
    Put32(b, 100);
    for (float v : {2.0f, -999.0f, 20.0f, 50.0f})
        PutFloat(b, v);
    Put32(b, 1);
    Put8(b, 14);
    Put8(b, 4);
    Put8(b, 'e');
    Put8(b, 16);
    for (float v : {4.0f, 0.125f, 0.25f, 0.375f})
        PutFloat(b, v);
    Put32(b, -1);
    Put32(b, 1);
    Put32(b, 0);
    Put32(b, 9);
    Put32(b, 0);
    // Translations are signed bytes, so -1 is stored as FF.
    for (int v : {0xFF, 0, 1, 0x80})
        Put8(b, v);
    Put32(b, 1);
    Append(b, BodyBytes(r.rigidBodies[0]));
    Put32(b, 1);
    for (int v : {1, -1, 0, 4})
        Put16(b, v);
    PutFloat(b, 12.5f);
    // FillResult sets iCalcRel to 1000, yet the eight floats are all -999: the plain record does
    // not carry that value. The occupancies are absent too; they go into record 390.
    for (int i = 0; i < 8; ++i)
        PutFloat(b, -999.0f);
    return b;
}

}  // namespace

TEST(Diff42Test, ConstructionDefaults)
{
    auto& kernel = theConf.PelorinKernel;
    // The constructor takes its defaults from the global configuration, so the old values are kept
    // here and put back for the tests that follow.
    const auto saved = kernel;
    kernel.DumScatterX[8] = 1.5;
    kernel.DumScatterE[0] = 2.5;
    kernel.DumScatterN = 3.5;
    const int savedRadiation = theConf.PowderPattern.RadiationType;
    theConf.PowderPattern.RadiationType = 12;
    CDiff42 job;
    // Restoring before the checks means the expected numbers can come only from copies the job
    // made, and a failed check cannot leave the globals changed.
    kernel = saved;
    theConf.PowderPattern.RadiationType = savedRadiation;

    EXPECT_EQ(job.dummyScatterXray[8], 1.5);
    EXPECT_EQ(job.dummyScatterElectron[0], 2.5);
    EXPECT_EQ(job.dummyScatterNeutron, 3.5);
    EXPECT_EQ(job.radiationCode, 12);
    EXPECT_EQ(job.jobState, -1);
    EXPECT_EQ(job.dataKind, -1);
    EXPECT_EQ(job.resolution, 0.01f);
    EXPECT_EQ(job.zValue, 1);
    EXPECT_EQ(job.optSpeed, 10);
    EXPECT_EQ(job.writeStep, 100);
    EXPECT_EQ(job.wizardValue2, 0.001f);
    EXPECT_EQ(job.restartRunNumber, -1);
    EXPECT_FALSE(job.extraParams);
    // With no bodies or pairs this is the 142 bytes of fields plus two counts of zero.
    EXPECT_EQ(job.ComputeRecordLength(), 150);
    EXPECT_EQ(job.FindShownResult(), nullptr);  // no entry carries run number 0
}

TEST(Diff42RecordTest, JobRecordFollowsTheLayout)
{
    CDiff42 job;
    FillJob(job);
    EXPECT_EQ(job.ComputeRecordLength(), 150 + 64 + 92);
    const Bytes written = Store([&](CArchive& ar) { job.SerializeRecord(ar, FALSE); });
    EXPECT_EQ(written, JobRecord(job, 1));

    // A job saved while running opens as stopped; other states stay.
    const struct {
        // State 1 becomes 2 and 5 becomes 6, while 0, 6 and -1 come back unchanged.
        int stored, read;
    } states[] = {{1, 2}, {5, 6}, {0, 0}, {6, 6}, {-1, -1}};
    for (const auto& s : states) {
        Bytes stream = WithoutHead(JobRecord(job, s.stored));
        // A marker behind the record: it reads back intact only if the loader consumed exactly the
        // record's bytes, no more and no fewer.
        Put32(stream, 0x5A5A5A5A);
        CDiff42 read;
        // Two pairs are there before the load and one is expected after it, so loading must
        // replace the array and not append to it.
        read.typePairs.Add(CDiff42AtomTypePair());
        read.typePairs.Add(CDiff42AtomTypePair());
        // This field is not part of the plain record, so the load has to leave it alone.
        read.pendingDataFile = "data.xy";
        LONG next = 0;
        Load(stream, [&](CArchive& ar) {
            read.SerializeRecord(ar, FALSE);
            ar >> next;
        });
        EXPECT_EQ(next, 0x5A5A5A5A);
        EXPECT_EQ(read.jobState, s.read) << s.stored;
        EXPECT_EQ(read.typePairs.GetSize(), 1);
        EXPECT_EQ(read.typePairs[0].ljA, 1500.25);
        EXPECT_STREQ(read.rigidBodies[0].name, "water");
        EXPECT_EQ(read.spareBlock[59], 60);
        EXPECT_EQ(read.pendingDataFile, "data.xy");
    }
}

TEST(Diff42RecordTest, ResultRecordsFollowTheLayout)
{
    CDiff42 job;
    // Entry 0 keeps its defaults and serves below as the result without occupancies; entry 1 is
    // the filled one.
    job.results.SetSize(2);
    FillResult(job.results[1]);
    const Bytes body = ResultBody(job.results[1]);
    EXPECT_EQ(job.results[1].GetStoredSize(), int(body.size()));

    Bytes expected;
    Put32(expected, 385);
    Put32(expected, LONG(body.size() + 4));
    Put32(expected, 1);
    Append(expected, body);
    Bytes values;
    Put32(values, 390);
    // Sixteen bytes: a leading 1, the result's index, the number of values and a single float.
    Put32(values, 16);
    Put32(values, 1);
    Put32(values, 1);
    Put32(values, 1);
    PutFloat(values, 0.5f);
    EXPECT_EQ(Store([&](CArchive& ar) { job.SerializeResultsRecord(ar, 1, FALSE); }), expected);
    Bytes both = expected;
    Append(both, values);
    EXPECT_EQ(Store([&](CArchive& ar) { job.SerializeResultsRecord(ar, 1, TRUE); }), both);
    // No occupancies, no record 390.
    const Bytes plain = Store([&](CArchive& ar) { job.SerializeResultsRecord(ar, 0, TRUE); });
    EXPECT_EQ(plain.size(), size_t(8 + 4 + job.results[0].GetStoredSize()));
    // When storing, the index must name an existing result; 2 is one past the end.
    EXPECT_THROW(Store([&](CArchive& ar) { job.SerializeResultsRecord(ar, 2, TRUE); }), CInvalidArgException);

    CDiff42 read;
    // One result exists already, so the loaded one lands at index 1. That is the index stored in
    // record 390, which therefore has to be read after its record 385 to find its target.
    read.results.SetSize(1);
    Load(WithoutHead(expected), [&](CArchive& ar) { read.SerializeResultsRecord(ar, -1, FALSE); });
    ASSERT_EQ(read.results.GetSize(), 2);
    const CDiff42ResultsInfo& r = read.results[1];
    EXPECT_EQ(r.protocolLines.GetSize(), 3);
    EXPECT_EQ(r.protocolLines[1], "");
    EXPECT_EQ(r.comment, "best");
    EXPECT_EQ(r.endTime.date, 45000.5);
    EXPECT_STREQ(r.spaceGroupSymbol, "P 1 21/c 1");
    EXPECT_EQ(r.connectivity[0].translation[0], -1);
    EXPECT_EQ(r.reflections[0].iCalcRel, -999.0);  // not in the stored form
    EXPECT_TRUE(r.occupancies.IsEmpty());
    Load(WithoutHead(values), [&](CArchive& ar) { read.SerializeResultsValuesRecord(ar, -1); });
    ASSERT_EQ(read.results[1].occupancies.GetSize(), 1);
    // Storing the result assembled from both records must give the same bytes as the source job.
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeResultsRecord(ar, 1, TRUE); }), both);

    // An index that names no result, or a count of 0, is consumed and changes nothing.
    for (LONG index : {2, -1}) {
        // Both indexes miss the two existing results. The two floats must still be read past, or
        // the marker behind them would come back wrong.
        Bytes stray;
        Put32(stray, 1);
        Put32(stray, index);
        Put32(stray, 2);
        PutFloat(stray, 0.25f);
        PutFloat(stray, 0.75f);
        Put32(stray, 0x5A5A5A5A);
        LONG next = 0;
        Load(stray, [&](CArchive& ar) {
            read.SerializeResultsValuesRecord(ar, -1);
            ar >> next;
        });
        EXPECT_EQ(next, 0x5A5A5A5A);
    }
    // A count of 0 for an existing result must not clear the occupancy it already has.
    Bytes zero;
    Put32(zero, 1);
    Put32(zero, 1);
    Put32(zero, 0);
    Load(zero, [&](CArchive& ar) { read.SerializeResultsValuesRecord(ar, -1); });
    EXPECT_EQ(read.results[1].occupancies.GetSize(), 1);
    EXPECT_EQ(read.results[1].occupancies[0], 0.5f);
}

TEST(Diff42RecordTest, TextRecords)
{
    CDiff42 job;
    // An empty restart text writes nothing at all, not even a head.
    EXPECT_TRUE(Store([&](CArchive& ar) { job.SerializeTextRecord(ar); }).empty());
    job.restartText = "ab\r\ncd";
    Bytes text;
    Put32(text, 386);
    // The text has 6 characters; the other 9 bytes are the leading 1, the length field and the
    // terminator.
    Put32(text, 6 + 9);
    Put32(text, 1);
    Put32(text, 7);
    PutText(text, std::string("ab\r\ncd\0", 7));
    EXPECT_EQ(Store([&](CArchive& ar) { job.SerializeTextRecord(ar); }), text);

    job.moleculeFiles.Add("mol1");
    job.moleculeFiles.Add("");
    Bytes strings;
    Put32(strings, 388);
    Put32(strings, 13);
    Put32(strings, 1);
    Put32(strings, 5);
    PutText(strings, std::string("mol1\0", 5));
    // Unlike the restart text, an empty molecule file still gets a record, with length 1 for the
    // terminator alone. Dropping it would shift the indexes of the entries behind it.
    Put32(strings, 388);
    Put32(strings, 9);
    Put32(strings, 1);
    Put32(strings, 1);
    Put8(strings, 0);
    EXPECT_EQ(Store([&](CArchive& ar) {
                  job.SerializeStringRecord(ar, 0);
                  job.SerializeStringRecord(ar, 1);
              }),
              strings);

    CDiff42 read;
    Load(WithoutHead(text), [&](CArchive& ar) { read.SerializeTextRecord(ar); });
    EXPECT_EQ(read.restartText, "ab\r\ncd");
    read.moleculeFiles.Add("first");
    // The text does not end in a zero, so the loader must keep the last character instead of
    // cutting it off as a terminator.
    Bytes unterminated;
    Put32(unterminated, 1);
    Put32(unterminated, 3);
    PutText(unterminated, "xyz");
    Load(unterminated, [&](CArchive& ar) { read.SerializeStringRecord(ar, -1); });
    ASSERT_EQ(read.moleculeFiles.GetSize(), 2);
    EXPECT_EQ(read.moleculeFiles[1], "xyz");

    // A negative length has to end in an archive exception, not in an attempt to read or allocate
    // that much.
    Bytes negative;
    Put32(negative, 1);
    Put32(negative, -4);
    EXPECT_THROW(Load(negative, [&](CArchive& ar) { read.SerializeTextRecord(ar); }), CArchiveException);
}

TEST(Diff42RecordTest, DamagedResultsFailTheLoad)
{
    CDiff42 job;
    job.results.SetSize(1);
    FillResult(job.results[0]);
    const Bytes body = ResultBody(job.results[0]);
    // The scattering count sits after the block and the pair.
    const size_t scattering = 4 + 22 + 2 + 8 + 16 + 9 + 118 + 4 + 64;
    // Confirms that the offset still hits the count's low byte before the bytes there are
    // replaced.
    ASSERT_EQ(body[scattering], 1);
    for (int count : {17, -1}) {
        Bytes damaged;
        Put32(damaged, 1);
        damaged.insert(damaged.end(), body.begin(), body.begin() + long(scattering));
        Put16(damaged, count);
        damaged.insert(damaged.end(), body.begin() + long(scattering + 2), body.end());
        CDiff42 read;
        try {
            Load(damaged, [&](CArchive& ar) { read.SerializeResultsRecord(ar, -1, FALSE); });
            ADD_FAILURE() << "count " << count << " accepted";
        } catch (const CArchiveException& e) {
            // The cause matters: if 17 were accepted, the loader would take the following data for
            // factors and could fail later with endOfFile. genericException shows that the count
            // itself was refused.
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    }
    Bytes huge;
    Put32(huge, 1);
    // Claims more than two billion lines while just two bytes follow, so the load must fail with
    // an archive exception.
    Put32(huge, 0x7FFFFFF0);  // protocol lines
    Put16(huge, 1);
    CDiff42 read;
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { read.SerializeResultsRecord(ar, -1, FALSE); }), CArchiveException);
    // The fixed block starts at byte 61 of the body, so cutting after 100 bytes ends the data in
    // the middle of it.
    Bytes truncated(body.begin(), body.begin() + 100);
    // Puts back the leading 32-bit 1, low byte first, that stands before the body in a record.
    truncated.insert(truncated.begin(), {1, 0, 0, 0});
    try {
        Load(truncated, [&](CArchive& ar) { read.SerializeResultsRecord(ar, -1, FALSE); });
        ADD_FAILURE() << "truncated record accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(Diff42ResultsInfoTest, LongLinesAreCutToTheirLengthWord)
{
    CDiff42ResultsInfo result;
    // The length word has 16 bits and includes the terminator, so at most 65535 - 1 = 65534
    // characters (FFFE) survive. GetStoredSize must apply the same cut, or the record length would
    // not match the bytes written.
    result.protocolLines.Add(CString('x', 70000));
    const Bytes bytes = Store([&](CArchive& ar) { result.SerializeData(ar, FALSE); });
    EXPECT_EQ(int(bytes.size()), result.GetStoredSize());
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0xFF);
    CDiff42ResultsInfo read;
    Load(bytes, [&](CArchive& ar) { read.SerializeData(ar, FALSE); });
    EXPECT_EQ(read.protocolLines[0].GetLength(), 0xFFFE);
}

TEST(Diff42ResultsInfoTest, CopyIsDeep)
{
    CDiff42ResultsInfo result;
    FillResult(result);
    CDiff42ResultsInfo copy(result);
    // The source is changed after copying, at one nested and two direct places; shared arrays
    // would let the changes show through in the copy.
    result.rigidBodies[0].atoms[0].x = 9;
    result.protocolLines[0] = "changed";
    result.occupancies[0] = 0.75f;
    EXPECT_EQ(copy.rigidBodies[0].atoms[0].x, 0.5f);
    EXPECT_EQ(copy.protocolLines[0], "Calculation started");
    EXPECT_EQ(copy.occupancies[0], 0.5f);
    const Bytes original = Store([&](CArchive& ar) { copy.SerializeData(ar, TRUE); });
    CDiff42ResultsInfo assigned;
    assigned = copy;
    // Comparing stored bytes covers assignment without listing each field.
    EXPECT_EQ(Store([&](CArchive& ar) { assigned.SerializeData(ar, TRUE); }), original);
}

TEST(Diff42Test, SnapshotRestoresTheJob)
{
    CDiff42 job;
    FillJob(job);
    job.pendingDataFile = "pattern.xy";
    job.results.SetSize(1);
    FillResult(job.results[0]);
    // The plain record holds just the date number, so the status shows that the snapshot form
    // keeps more.
    job.results[0].startTime.status = RunDateTime::invalid;
    job.results[0].reflections[0].iCalcRel = 1000;
    job.moleculeFiles.Add("mol1\r\nO 0 0 0 0");
    job.extraParams = std::make_unique<CDiff42ExtraParams>();
    job.extraParams->tparam = 0.8;
    job.restartText = "restart";
    job.findSpaceGroup = 1;

    const Bytes bytes = Store([&](CArchive& ar) { job.SerializeRecord(ar, TRUE); });
    CDiff42 read;
    Load(bytes, [&](CArchive& ar) { read.SerializeRecord(ar, TRUE); });
    // Storing again compares every field the snapshot writes. A field that is never written would
    // go unnoticed here, which is why single values are checked afterwards.
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeRecord(ar, TRUE); }), bytes);
    EXPECT_EQ(read.jobState, 1);  // a snapshot keeps a running state
    EXPECT_EQ(read.pendingDataFile, "pattern.xy");
    ASSERT_TRUE(read.extraParams);
    EXPECT_EQ(read.extraParams->tparam, 0.8);
    ASSERT_EQ(read.results.GetSize(), 1);
    EXPECT_EQ(read.results[0].occupancies[0], 0.5f);
    EXPECT_EQ(read.results[0].startTime.status, RunDateTime::invalid);
    EXPECT_EQ(read.results[0].reflections[0].iCalcRel, 1000.0);
    EXPECT_EQ(read.moleculeFiles[0], "mol1\r\nO 0 0 0 0");
    EXPECT_EQ(read.restartText, "restart");
    EXPECT_EQ(read.findSpaceGroup, 1);

    // A snapshot without expert parameters drops those of the job it is read into.
    CDiff42 plain;
    const Bytes none = Store([&](CArchive& ar) { plain.SerializeRecord(ar, TRUE); });
    // The target still holds a result and a body from the first load; a snapshot has to empty
    // those arrays as well, not just fill them.
    Load(none, [&](CArchive& ar) { read.SerializeRecord(ar, TRUE); });
    EXPECT_FALSE(read.extraParams);
    EXPECT_TRUE(read.results.IsEmpty());
    EXPECT_TRUE(read.rigidBodies.IsEmpty());
}

TEST(Diff42Test, FindShownResultAndRestartText)
{
    CDiff42 job;
    job.results.SetSize(3);
    job.results[0].runNumber = 1;
    job.results[1].runNumber = 2;
    job.results[2].runNumber = 2;
    // The shown configuration is a run number, not an index. Entries 1 and 2 both carry run 2, and
    // the first match wins.
    job.shownConfiguration = 2;
    EXPECT_EQ(job.FindShownResult(), &job.results[1]);
    job.shownConfiguration = 4;
    EXPECT_EQ(job.FindShownResult(), nullptr);

    // The process id keeps test processes running at the same time from using the same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pelorin-restart-" + std::to_string(::getpid()) + ".rst");
    {
        std::ofstream out(path, std::ios::binary);
        // The explicit length of 19 writes the zero byte and the tail: 14 characters of text, the
        // zero and 4 more.
        out << std::string("line1\r\nline2\r\n\0tail", 19);
    }
    // The return value counts the bytes of the file, 19, although the text kept ends at the zero
    // after 14 characters.
    EXPECT_EQ(job.LoadRestartText(path.c_str(), 7), 19);
    EXPECT_EQ(job.restartText, "line1\r\nline2\r\n");
    EXPECT_EQ(job.restartRunNumber, 7);
    std::filesystem::remove(path);
    // The file is gone now. A failed load returns -1 and clears the text, but the run number stays
    // at 7 and does not become 8.
    EXPECT_EQ(job.LoadRestartText(path.c_str(), 8), -1);
    EXPECT_TRUE(job.restartText.IsEmpty());
    EXPECT_EQ(job.restartRunNumber, 7);
}
