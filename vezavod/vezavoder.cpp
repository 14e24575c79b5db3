/*
 * Brings a converter to a known empty state, finds its text members by record tag and sets its
 * centring vectors. The constructor ends in Reset, which clears most texts through TextOfTag, so
 * the header's tag list and the switch here must agree. Reset leaves the run state alone: offsets,
 * files, paths and progress outlast each structure.
 */
#include "vezavoder.h"

#include "centrings.h"

#include <cstring>

CVezavoder::CVezavoder(int fromFormat, int toFormat, const CString& source, const CString& destination)
    : m_nFromFormat(fromFormat), m_nToFormat(toFormat), m_strSource(source), m_strDest(destination)
{
    m_aStructureOffsets.SetSize(0, 16);
    // Members such as the cell and the operator counts have no initialiser and hold no defined
    // value until this call.
    Reset();
}

void CVezavoder::Reset()
{
    // TrailingTextTags lists none of these five, so the loop below would not reach them.
    for (CString* text : {&m_strTitle, &m_strText512, &m_strCasCode, &m_strHmSymbol, &m_strHallSymbol})
        text->Empty();
    // Each listed tag needs a case in TextOfTag, since a null result would be dereferenced here.
    for (LONG tag : TrailingTextTags)
        TextOfTag(tag)->Empty();
    m_dateCreated = m_dateUpdated = m_dateRecorded = m_dateRevised = VezavodDate{};
    m_nDatabase = 0;
    std::memset(m_szRefCode, 0, sizeof m_szRefCode);
    // Here field is a plain pointer, so sizeof would give the pointer's size, not the array's.
    for (char* field : {m_szCoden, m_szYear, m_szVolume, m_szFirstPage, m_szLastPage})
        std::memset(field, 0, JournalFieldSize);

    for (float& v : m_cell)
        v = Unset;
    // The values go in by position and so depend on the member order of tagCRYSTALDATA; the lone
    // -1 is Z.
    m_crystalData = {Unset, Unset, Unset, Unset, Unset, Unset, Unset, -1, Unset, Unset};
    m_nSpaceGroupCode = -1;
    m_nSpaceGroupNumber = -1;

    m_nOperators = m_nFileOperators = m_nCentrings = 0;
    std::memset(m_aOperators, 0, sizeof m_aOperators);
    std::memset(m_aFileOperators, 0, sizeof m_aFileOperators);
    std::memset(m_aCentrings, 0, sizeof m_aCentrings);
    m_nCentringType = -1;

    m_aParms.RemoveAll();
    m_aSiteTexts.RemoveAll();
    m_aLongLabels.RemoveAll();
    m_aTherms.RemoveAll();
    m_aDisorders.RemoveAll();
    m_aConns.RemoveAll();
    m_aContactLinks.RemoveAll();
    m_aHBondLinks.RemoveAll();
    m_aAtomTypes.RemoveAll();
    m_aBondTypes.RemoveAll();
    m_aAtoms.RemoveAll();
    m_aBonds.RemoveAll();
    m_aAtomDesigns.RemoveAll();
    m_aBondDesigns.RemoveAll();
    m_aAtomLabels.RemoveAll();
    m_aBondLabels.RemoveAll();
    m_aUserTexts.RemoveAll();
    m_listPolyhedra.RemoveAll();
    m_aDistances.RemoveAll();
    m_aAngles.RemoveAll();
    m_aTorsions.RemoveAll();
    m_aHBonds.RemoveAll();

    SetDefaultLegend(m_legend);
    SetDefaultCoordSystem(m_coordSystem);
    SetDefaultDisplayData(m_displayData);
}

void CVezavoder::SetCentringVectors(int latticeType)
{
    if (latticeType == -1 || (latticeType >= 1 && latticeType <= 8)) {
        m_nCentrings = CentringTranslations(latticeType, m_aCentrings);
        return;
    }
    // Any other type, such as 0 or 9, also wipes the vectors of an earlier call. m_nCentringType
    // is not touched on either path.
    m_nCentrings = 0;
    std::memset(m_aCentrings, 0, sizeof m_aCentrings);
}

// The pointer leads to the converter's own member, so writing through it changes the structure.
// Tags 513, 514 and 518 are not held as a CString and give null.
CString* CVezavoder::TextOfTag(LONG tag)
{
    switch (tag) {
    case 511:
        return &m_strTitle;
    case 512:
        return &m_strText512;
    case 515:
        return &m_strText515;
    case 516:
        return &m_strPublComment;
    case 517:
        return &m_strCasCode;
    case 519:
        return &m_strCreationMethod;
    case 520:
        return &m_strRemarks;
    case 521:
        return &m_strJournalName;
    case 528:
        return &m_strAuthors;
    case 529:
        return &m_strPublTitle;
    case 530:
        return &m_strNameCommon;
    case 531:
        return &m_strNameSystematic;
    case 532:
        return &m_strStructureType;
    case 533:
        return &m_strFormulaSum;
    case 534:
        return &m_strFormulaStructural;
    case 535:
        return &m_strFormulaAnalytical;
    case 536:
        return &m_strMineralName;
    case 537:
        return &m_strCompoundSource;
    case 544:
        return &m_strAnxFormula;
    case 545:
        return &m_strWyckoffSequence;
    case 546:
        return &m_strPearsonSymbol;
    default:
        return nullptr;
    }
}
