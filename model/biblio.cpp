/*
 * Keeps the descriptive data and the crystal data of a structure in step with an archive. Each
 * field passes through one transfer call that serves storing and loading alike, so the order of
 * those calls is the layout of the stream. Records wrap a block in tag, length and version, while
 * the undo snapshot runs the same origin and journal blocks bare and then all texts. Loading a
 * record expects the caller to have consumed tag and length already.
 */
#include "biblio.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cstring>

namespace {

// The lengths count what follows the length word, version included: the journal's five fields of 8
// bytes plus 4 make 44, and ten crystal values of 4 bytes plus 4 also make 44.
constexpr LONG RecordVersion = 1;
constexpr LONG OriginRecordLength = 32;
constexpr LONG JournalRecordLength = 44;
constexpr LONG CrystalDataRecordLength = 44;
constexpr float Unset = -999.0f;

void TransferDate(CArchive& ar, DateStamp& date)
{
    TransferField(ar, date.year);
    TransferField(ar, date.month);
    TransferField(ar, date.day);
}

}  // namespace

// Reset and the snapshot both walk this list, so a text missing here would be neither cleared nor
// restored by undo.
std::array<CString*, 19> CBiblio::Texts()
{
    return {&text512,        &comments,    &creationMethod,    &authors,           &title,       &commonName,
            &systematicName, &formulaSum,  &structuralFormula, &analyticalFormula, &mineralName, &structureType,
            &compoundSource, &formulaType, &wyckoffSequence,   &pearsonCode,       &text520,     &remarks,
            &casCode};
}

void CBiblio::Reset()
{
    for (CString* text : Texts())
        text->Empty();
    // The loop sees plain pointers, so sizeof would give the pointer size; the 8 must follow the
    // array size in the class.
    for (char* field : {journalCode, year, volume, firstPage, lastPage})
        std::memset(field, 0, 8);
    database = DatabaseNone;
    recorded = DateStamp();
    updated = DateStamp();
    std::memset(referenceCode, 0, sizeof referenceCode);
}

// The gaps at 514 and 518 belong to the origin and journal records, which have their own methods.
CString* CBiblio::TextOfTag(LONG tag)
{
    switch (tag) {
    case 512:
        return &text512;
    case 515:
        return &remarks;
    case 516:
        return &comments;
    case 517:
        return &casCode;
    case 519:
        return &creationMethod;
    case 520:
        return &text520;
    case 528:
        return &authors;
    case 529:
        return &title;
    case 530:
        return &commonName;
    case 531:
        return &systematicName;
    case 532:
        return &structureType;
    case 533:
        return &formulaSum;
    case 534:
        return &structuralFormula;
    case 535:
        return &analyticalFormula;
    case 536:
        return &mineralName;
    case 537:
        return &compoundSource;
    case 544:
        return &formulaType;
    case 545:
        return &wyckoffSequence;
    case 546:
        return &pearsonCode;
    default:
        return nullptr;
    }
}

void CBiblio::SerializeTextRecord(CArchive& ar, LONG tag)
{
    // For an unknown tag nothing is read, so a loading caller still stands at the start of that
    // record's data.
    CString* text = TextOfTag(tag);
    if (!text)
        return;
    if (ar.IsLoading()) {
        *text = ReadCountedText(ar);
        return;
    }
    if (text->IsEmpty())
        return;
    // The 5 is the four-byte count plus the closing NUL: "NaCl" gives a length of 9.
    ar << tag << LONG(text->GetLength() + 5);
    WriteCountedText(ar, *text);
}

void CBiblio::SerializeOriginBlock(CArchive& ar)
{
    TransferField(ar, database);
    TransferDate(ar, recorded);
    TransferDate(ar, updated);
    TransferTextField(ar, referenceCode);
}

void CBiblio::SerializeJournalBlock(CArchive& ar)
{
    TransferTextField(ar, journalCode);
    TransferTextField(ar, year);
    TransferTextField(ar, volume);
    TransferTextField(ar, firstPage);
    TransferTextField(ar, lastPage);
}

void CBiblio::SerializeOriginRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << BiblioOriginTag << OriginRecordLength << RecordVersion;
    } else {
        // The version is read only to move past it; the block has one layout.
        LONG version;
        ar >> version;
    }
    SerializeOriginBlock(ar);
}

void CBiblio::SerializeJournalRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << BiblioJournalTag << JournalRecordLength << RecordVersion;
    } else {
        LONG version;
        ar >> version;
    }
    SerializeJournalBlock(ar);
}

void CBiblio::SerializeSnapshot(CArchive& ar)
{
    SerializeOriginBlock(ar);
    SerializeJournalBlock(ar);
    for (CString* text : Texts())
        TransferField(ar, *text);
}

CCrystalData::CCrystalData()
    : volume(Unset), volumeEsd(Unset), calculatedDensity(Unset), measuredDensity(Unset), calculatedFormulaWeight(Unset),
      statedFormulaWeight(Unset), meltingPoint(Unset), rAll(Unset), rObs(Unset), z(-1)
{
}

void CCrystalData::SerializeRecord(CArchive& ar, int whole)
{
    if (!whole) {
        if (ar.IsStoring()) {
            ar << CrystalDataTag << CrystalDataRecordLength << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
    }
    // Stream order, not member order: z goes between the melting point and the R values although
    // it is declared last.
    for (float* v : {&volume, &volumeEsd, &calculatedDensity, &measuredDensity, &calculatedFormulaWeight,
                     &statedFormulaWeight, &meltingPoint})
        TransferField(ar, *v);
    TransferField(ar, z);
    TransferField(ar, rAll);
    TransferField(ar, rObs);
}

void CCrystalData::UpdateCalculatedDensity()
{
    // Exact comparison works because unset is this very constant, never a computed value.
    if (volume == Unset) {
        calculatedDensity = Unset;
        return;
    }
    // An unset Z of -1 counts as 1. With Z 4, weight 58.44 and volume 179.4 the result is about
    // 2.16.
    calculatedDensity = float(std::max<LONG>(z, 1) * calculatedFormulaWeight / volume / 0.60225);
}
