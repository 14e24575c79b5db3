/*
 * Stores a structure as a run of tagged records and loads it again. Each record is a tag, a length
 * and a body; most bodies are handled by one method for both directions, which asks the archive
 * whether it is storing. When storing, that method also writes the tag and length, while the
 * loader has already read them before it picks the method by tag. Records with an unknown tag are
 * kept as raw bytes. Indices between the lists are checked only after the end record, when all
 * lists are in place.
 */
#include "structure.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>

namespace {

constexpr LONG RecordVersion = 1;
// Covers both dates, which leaves four bytes for each.
constexpr LONG DatesRecordLength = 8;
// The 4-byte version and eight one-byte switches take 12 bytes, which leaves 44 for the cell range
// and the block.
constexpr LONG AutoBuildRecordLength = 56;

// The bibliographic texts in the order the writer emits them.
constexpr LONG BiblioTextTags[] = {512, 515, 516, 517, 519, 520, 528, 529, 530, 531,
                                   532, 536, 537, 533, 534, 535, 544, 545, 546};

// The unknown-record block is read piece by piece, so that a damaged length meets the end of the
// data before it can claim memory.
constexpr UINT UnknownRecordPiece = 65536;

void TransferDate(CArchive& ar, DateStamp& date)
{
    // The fields go one by one, so the layout of DateStamp in memory has no effect on the stored
    // bytes. Their order here is the order in the archive.
    TransferField(ar, date.year);
    TransferField(ar, date.month);
    TransferField(ar, date.day);
}

// Stored as its low byte, read back sign-extended.
void TransferSwitch(CArchive& ar, int& value)
{
    if (ar.IsStoring()) {
        ar << BYTE(value);
        return;
    }
    BYTE b;
    ar >> b;
    // The value -1 is stored as 255 and comes back as -1. Only -128 to 127 survive the round trip:
    // 200 would return as -56.
    value = static_cast<signed char>(b);
}

}  // namespace

// Loading expects the tag and length to have been read already and takes only the text.
void CStructure::SerializeTitleRecord(CArchive& ar, LONG tag)
{
    if (ar.IsLoading()) {
        title = ReadCountedText(ar);
        return;
    }
    // An empty title gets no record at all, so loading such an archive leaves the title member as
    // it was.
    if (title.IsEmpty())
        return;
    // The length counts 5 bytes more than the text has characters: a title of 10 characters gives
    // 15.
    ar << tag << LONG(title.GetLength() + 5);
    WriteCountedText(ar, title);
}

// A nonzero value of whole leaves out the tag and length; the body is the same either way.
void CStructure::SerializeDatesRecord(CArchive& ar, int whole)
{
    if (!whole && ar.IsStoring())
        ar << DatesRecordTag << DatesRecordLength;
    TransferDate(ar, firstDate);
    TransferDate(ar, secondDate);
}

// With a nonzero value of whole the version is left out along with the tag and length, so reader
// and writer must pass the same value.
void CStructure::SerializeAutoBuildRecord(CArchive& ar, int whole)
{
    if (!whole) {
        if (ar.IsStoring()) {
            ar << AutoBuildRecordTag << AutoBuildRecordLength << RecordVersion;
        } else {
            // Nothing depends on the version, but it must be read to bring the archive to the
            // first switch.
            LONG version;
            ar >> version;
        }
    }
    // The list fixes the byte order in the archive. Moving an entry would make existing archives
    // load into the wrong switches.
    for (int* v : {&autoBuild.leading, &autoBuild.addAll, &autoBuild.fill, &autoBuild.connect, &autoBuild.spheres,
                   &autoBuild.molecules, &autoBuild.polyhedra, &autoBuild.centering})
        TransferSwitch(ar, *v);
    for (float& v : autoBuild.cellRange)
        TransferField(ar, v);
    if (ar.IsStoring())
        ar.Write(autoBuild.block, sizeof autoBuild.block);
    else if (ar.Read(autoBuild.block, sizeof autoBuild.block) != sizeof autoBuild.block)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Writes the records in a fixed order and returns 0; failures leave as exceptions.
int CStructure::StoreToArchive(CArchive& ar)
{
    // The member operations below read from a loading archive; it must meet the archive's own
    // direction error instead.
    if (ar.IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly);
    SerializeTitleRecord(ar, TitleRecordTag);
    SerializeDatesRecord(ar, 0);
    biblio.SerializeOriginRecord(ar);
    biblio.SerializeJournalRecord(ar);
    for (const LONG tag : BiblioTextTags)
        biblio.SerializeTextRecord(ar, tag);

    crystalData.SerializeRecord(ar, 0);
    cell.SerializeRecord(ar, 0);
    symmetry.SerializeCodeRecord(ar, FALSE);
    symmetry.SerializeOperatorsRecord(ar);
    symmetry.SerializeCentringRecord(ar);

    parms.SerializeSites(ar);
    parms.SerializeTherms(ar);
    // Each site's description is a record of its own, named by index here. The loader passes -1
    // for the same record.
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i)
        parms.SerializeSiteDescription(ar, int(i));
    parms.SerializeDisorders(ar);
    parms.SerializeRigidBodyIndices(ar);
    parms.SerializeAetInfos(ar);
    conns.Serialize(ar);

    atomTypes.Serialize(ar);
    atomTypes.SerializeOptions(ar);
    // Only types that have a description get a record for it.
    for (INT_PTR i = 0; i < atomTypes.types.GetSize(); ++i)
        if (!atomTypes.types[i].description.IsEmpty())
            atomTypes.SerializeDescription(ar, int(i));
    bondTypes.Serialize(ar);
    for (INT_PTR i = 0; i < bondTypes.bondTypes.GetSize(); ++i)
        if (!bondTypes.bondTypes[i].description.IsEmpty())
            bondTypes.SerializeDescription(ar, int(i));

    atoms.Serialize(ar);
    bonds.Serialize(ar);
    atomDesigns.Serialize(ar);
    bondDesigns.Serialize(ar);
    atomLabels.Serialize(ar);
    bondLabels.Serialize(ar);
    userTexts.Serialize(ar);
    polyhedra.Serialize(ar);

    legend.Serialize(ar, FALSE);
    coordSystem.Serialize(ar, FALSE);
    displayData.Serialize(ar, FALSE);
    displayData.SerializeExtra(ar);
    // The loader passes a kind from 0 to 2 taken from the tag; the store makes this single call
    // with -1 instead.
    geomInfos.SerializeRecords(ar, -1);

    powder.SerializeSettings(ar, FALSE);
    powder.SerializeExtraRecord(ar);
    powder.SerializeReflectionsRecord(ar);
    powder.SerializeObservedPeaksRecord(ar);
    powder.SerializePeaksRecord(ar);

    diff42.SerializeRecord(ar, FALSE);
    for (INT_PTR i = 0; i < diff42.results.GetSize(); ++i)
        diff42.SerializeResultsRecord(ar, int(i), TRUE);
    diff42.SerializeTextRecord(ar);
    for (INT_PTR i = 0; i < diff42.moleculeFiles.GetSize(); ++i)
        diff42.SerializeStringRecord(ar, int(i));
    // The extra parameters are optional. Without them no record is written, and the loader creates
    // the object only when it meets one.
    if (diff42.extraParams)
        diff42.extraParams->SerializeRecord(ar, FALSE);

    SerializeAutoBuildRecord(ar, 0);
    // The loader reads a tag and a length together before it looks at the tag, so the end record
    // needs its zero length too.
    ar << EndRecordTag << LONG(0);
    return 0;
}

// Reads records until the end record and returns 0. Data that stops earlier ends in the archive's
// own exception from the next read. Nothing is cleared first, so a member without a record keeps
// its present content.
int CStructure::LoadFromArchive(CArchive& ar)
{
    if (ar.IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    for (;;) {
        LONG tag, length;
        // The length serves only records with an unknown tag. Every other reader must consume
        // exactly its own body, or the next tag would be taken from the middle of a record.
        ar >> tag >> length;
        switch (tag) {
        case EndRecordTag:
            // This cannot be done record by record, as a list may come before the one it refers
            // to: the store writes atoms ahead of their designs and labels.
            ValidateLoadedIndices();
            return 0;
        case 256:
            cell.SerializeRecord(ar, 0);
            break;
        case 257:
            crystalData.SerializeRecord(ar, 0);
            break;
        case 272:
        case 273:
            // Two tags share this reader and differ in the flag: 273 passes true, 272 false.
            symmetry.SerializeCodeRecord(ar, tag == 273);
            break;
        case 274:
        case 275:
            symmetry.LoadSymbolRecord(ar, tag == 275);
            break;
        case 276:
            symmetry.SerializeOperatorsRecord(ar);
            break;
        case 277:
            symmetry.SerializeCentringRecord(ar);
            break;
        case 288:
            parms.SerializeSites(ar);
            break;
        case 289:
            parms.SerializeTherms(ar);
            break;
        case 290:
            // No index is known at this point, so -1 is passed in place of the one the store
            // names.
            parms.SerializeSiteDescription(ar, -1);
            break;
        case 291:
            parms.SerializeAetInfos(ar);
            break;
        case 292:
            conns.Serialize(ar);
            break;
        case 293:
            parms.SerializeRigidBodyIndices(ar);
            break;
        case 296:
            parms.SerializeDisorders(ar);
            break;
        case 304:
            atomTypes.Serialize(ar);
            break;
        case 305:
            bondTypes.Serialize(ar);
            break;
        case 306:
            atoms.Serialize(ar);
            break;
        case 307:
            bonds.Serialize(ar);
            break;
        case 308:
            polyhedra.Serialize(ar);
            break;
        case 309:
            atomTypes.SerializeDescription(ar, -1);
            break;
        case 310:
            bondTypes.SerializeDescription(ar, -1);
            break;
        case 311:
            atomTypes.SerializeOptions(ar);
            break;
        case 320:
            atomDesigns.Serialize(ar);
            break;
        case 321:
            bondDesigns.Serialize(ar);
            break;
        case 322:
            atomLabels.Serialize(ar);
            break;
        case 323:
            bondLabels.LoadBondLabel(ar);
            break;
        case 324:
            userTexts.Serialize(ar);
            break;
        case 325:
            legend.Serialize(ar, FALSE);
            break;
        case 326:
            coordSystem.Serialize(ar, FALSE);
            break;
        case 336:
            displayData.Serialize(ar, FALSE);
            break;
        case 337:
            displayData.SerializeExtra(ar);
            break;
        case 352:
        case 353:
        case 354:
            // The kind follows from the tag: 352 gives 0, 353 gives 1 and 354 gives 2.
            geomInfos.SerializeRecords(ar, int(tag - 352));
            break;
        case 368:
            powder.SerializeSettings(ar, FALSE);
            break;
        case 369:
            powder.SerializeReflectionsRecord(ar);
            break;
        case 370:
            powder.SerializeObservedPeaksRecord(ar);
            break;
        case 371:
            powder.SerializePeaksRecord(ar);
            break;
        case 372:
            powder.SerializeExtraRecord(ar);
            break;
        case 384:
            diff42.SerializeRecord(ar, FALSE);
            break;
        case 385:
            diff42.SerializeResultsRecord(ar, -1, FALSE);
            break;
        case 386:
            diff42.SerializeTextRecord(ar);
            break;
        case 388:
            diff42.SerializeStringRecord(ar, -1);
            break;
        case 389:
            // Defaults are set before reading, so whatever the record does not fill still has a
            // value. If the object exists already, the record is read into it.
            if (!diff42.extraParams) {
                diff42.extraParams = std::make_unique<CDiff42ExtraParams>();
                diff42.extraParams->SetDefaults();
            }
            diff42.extraParams->SerializeRecord(ar, FALSE);
            break;
        case 390:
            diff42.SerializeResultsValuesRecord(ar, -1);
            break;
        case AutoBuildRecordTag:
            SerializeAutoBuildRecord(ar, 0);
            break;
        case TitleRecordTag:
            SerializeTitleRecord(ar, tag);
            break;
        case DatesRecordTag:
            SerializeDatesRecord(ar, 0);
            break;
        case BiblioOriginTag:
            biblio.SerializeOriginRecord(ar);
            break;
        case BiblioJournalTag:
            biblio.SerializeJournalRecord(ar);
            break;
        default:
            // The bibliographic text tags have no case of their own; TextOfTag returns null for a
            // tag that is not one of them.
            if (biblio.TextOfTag(tag) != nullptr)
                biblio.SerializeTextRecord(ar, tag);
            else
                ReadUnknownRecord(ar, tag, length);
            break;
        }
    }
}

// Keeps the tag, the length and the bytes of a record nobody here can interpret, which also moves
// the archive on to the next tag. A length of zero gives a record with an empty block.
void CStructure::ReadUnknownRecord(CArchive& ar, LONG tag, LONG length)
{
    // A negative length would skip the loop and be stored as if it were an empty record.
    if (length < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    auto record = std::make_unique<UnknownRecord>();
    record->tag = tag;
    record->length = length;
    for (LONG done = 0; done < length;) {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes.
        const UINT want = UINT(std::min<LONG>(length - done, LONG(UnknownRecordPiece)));
        record->block.resize(size_t(done) + want);
        if (ar.Read(record->block.data() + done, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        done += LONG(want);
    }
    // Until here the record is freed if a read throws; now the list takes over the pointer.
    unknownRecords.AddTail(record.release());
}

void CStructure::ValidateLoadedIndices()
{
    const int atomDesignCount = int(atomDesigns.atomDesigns.GetSize());
    const int bondDesignCount = int(bondDesigns.bondDesigns.GetSize());
    atoms.ValidateIndices(atomDesignCount, int(atomLabels.labels.GetSize()));
    bonds.ValidateIndices(int(atoms.atoms.GetSize()), int(conns.conns.GetSize()), bondDesignCount,
                          int(bondLabels.labels.GetSize()));
    atomTypes.ValidateIndices(atomDesignCount);
    // The bond types are tied to this structure's own atom types before they are validated against
    // them.
    bondTypes.atomTypes = &atomTypes;
    bondTypes.ValidateIndices(atomTypes, bondDesigns);
    // The links follow the bonds' atom indices, so they are rebuilt after those have been checked.
    RebuildBondLinks();

    // A polyhedron is drawn through its atoms; one that names an atom the list does not hold goes,
    // as a bond does.
    const LONG atomCount = LONG(atoms.atoms.GetSize());
    auto outside = [atomCount](LONG a) { return a < 0 || a >= atomCount; };
    // Going backwards means that RemoveAt shifts only elements already examined.
    for (INT_PTR i = polyhedra.polyhedra.GetSize() - 1; i >= 0; --i) {
        const CPolyhedron& p = polyhedra.polyhedra[i];
        bool bad = outside(p.CentralAtom);
        for (INT_PTR f = 0; f < p.Faces.GetSize() && !bad; ++f) {
            const CPolygon& face = p.Faces[f];
            // At most 8 vertices are examined, whatever the stored count says: a count of 12
            // checks entries 0 to 7, and a count of zero or less checks none.
            for (LONG k = 0; k < std::min<LONG>(face.VertexCount, 8) && !bad; ++k)
                bad = outside(face.Vertices[k]);
        }
        if (bad)
            polyhedra.polyhedra.RemoveAt(i);
    }
}
