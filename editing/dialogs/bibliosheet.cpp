/*
 * Moves a structure's bibliographic and crystal data into a five-page property sheet and back.
 * LoadStructure copies the values into the page members before the sheet is shown, each page
 * exchanges its members with its controls, and StoreStructure writes the members back once the
 * caller accepts the result. StoreStructure writes the fields of all pages, opened or not, so
 * LoadStructure must have run first; a page never opened simply returns what was loaded. The
 * loaded Z and database code are kept beside the pages because the way back needs them.
 */
#include "bibliosheet.h"

#include "model/structure.h"
#include "picture/dialogs/designfields.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The database list in its order, with each line's stored code.
const struct {
    const char* name;
    LONG code;
} Databases[] = {
    {"Inorganic Crystal Structure Database (ICSD)", DatabaseICSD},
    {"Metals Data File (CRYSTMET)", DatabaseCRYSTMET},
    {"Cambridge Structural Database (CSD)", DatabaseCSD},
    {"Brookhaven Protein Data Bank (PDB)", DatabasePDB},
    {"[No, other, or unknown database]", DatabaseNone},
};

constexpr int LongTextLimit = 999;
constexpr int FixedFieldLimit = 7;  // an 8-byte field with its terminator
constexpr int ReferenceLimit = 15;
constexpr int CasLimit = 32;
constexpr int DateLimit = 12;
constexpr int RemarksLimit = 16383;
constexpr UINT YearLimit = 2099;
constexpr int UnsetZ = -1;

// The length check has to follow its own DDX_Text directly, because DDV routines act on the
// control exchanged last.
void TextField(CDataExchange* pDX, UINT id, CString& value, int limit)
{
    DDX_Text(pDX, int(id), value);
    DDV_MaxChars(pDX, value, limit);
}

// A zero-terminated fixed field as text, and back cut to the field.
template <size_t N>
CString FixedText(const char (&field)[N])
{
    // strnlen stops at the end of the array, so a field filled to its last byte without a
    // terminator is still read within bounds.
    return CString(field, int(strnlen(field, N)));
}

// Writes at most N - 1 characters and leaves the last byte at the zero set by memset, since
// strncpy adds no terminator when the text is too long. With N = 8, a text of 10 characters keeps
// its first 7. Clearing the whole field also removes the remains of a longer former value.
template <size_t N>
void StoreFixed(char (&field)[N], const CString& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.GetString(), N - 1);
}

}  // namespace

// The table row doubles as the selection index of the combo box. A code the table lacks gives -1,
// which selects no row.
int DatabaseIndexOfCode(LONG code)
{
    for (int i = 0; i < int(std::size(Databases)); ++i)
        if (Databases[i].code == code)
            return i;
    return -1;
}

// With no valid selection the previous code is returned, so a database code unknown to the table
// survives a load and store unchanged instead of being replaced by one from the list.
LONG DatabaseCodeOfIndex(int index, LONG previous)
{
    return index >= 0 && index < int(std::size(Databases)) ? Databases[index].code : previous;
}

// ---- the pages

IMPLEMENT_DYNCREATE(CBiblioCompoundDlg, CPropertyPage)

CBiblioCompoundDlg::CBiblioCompoundDlg() : CPropertyPage(IDD_BIBLIO_COMPOUND) {}

void CBiblioCompoundDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    TextField(pDX, IDC_BIBLIO_STRUCTURAL_FORMULA, m_structuralFormula, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_ANALYTICAL_FORMULA, m_analyticalFormula, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_COMMON_NAME, m_commonName, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_SYSTEMATIC_NAME, m_systematicName, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_STRUCTURE_TYPE, m_structureType, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_MINERAL_NAME, m_mineralName, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_SOURCE, m_source, LongTextLimit);
}

IMPLEMENT_DYNCREATE(CBiblioCrystalDataDlg, CPropertyPage)

CBiblioCrystalDataDlg::CBiblioCrystalDataDlg() : CPropertyPage(IDD_BIBLIO_CRYSTAL_DATA) {}

void CBiblioCrystalDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_OptionalFloat(pDX, IDC_BIBLIO_FORMULA_WEIGHT, m_formulaWeight, 0.0f, 999999.0f);
    DDX_OptionalFloat(pDX, IDC_BIBLIO_DENSITY, m_density, 0.0f, 999.0f);
    DDX_OptionalFloat(pDX, IDC_BIBLIO_MELTING_POINT, m_meltingPoint, 0.0f, 999999.0f);
    // Both R values are fractions, not percentages: the range admits 0.05 but not 5.
    DDX_OptionalFloat(pDX, IDC_BIBLIO_R_ALL, m_rAll, 0.0f, 1.0f);
    DDX_OptionalFloat(pDX, IDC_BIBLIO_R_OBS, m_rObs, 0.0f, 1.0f);
    // Any Z below 0 is unset; the range check only asks for an integer.
    if (!pDX->m_bSaveAndValidate && m_z < 0)
        m_z = UnsetZ;
    // The full int range is passed so that negative entries are not rejected as out of range. A
    // loaded Z of -5 has already become -1 here, the one value this call takes as unset.
    DDX_OptionalInt(pDX, IDC_BIBLIO_Z, m_z, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), UnsetZ);
}

IMPLEMENT_DYNCREATE(CBiblioPublicationDlg, CPropertyPage)

CBiblioPublicationDlg::CBiblioPublicationDlg() : CPropertyPage(IDD_BIBLIO_PUBLICATION) {}

void CBiblioPublicationDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    TextField(pDX, IDC_BIBLIO_TITLE, m_title, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_AUTHORS, m_authors, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_CODEN, m_coden, FixedFieldLimit);
    DDX_Text(pDX, IDC_BIBLIO_YEAR, m_year);
    // The lower bound of 0 must stay allowed, because LoadStructure uses year 0 for a text without
    // a usable year.
    DDV_MinMaxUInt(pDX, m_year, 0, YearLimit);
    TextField(pDX, IDC_BIBLIO_VOLUME, m_volume, FixedFieldLimit);
    TextField(pDX, IDC_BIBLIO_FIRST_PAGE, m_firstPage, FixedFieldLimit);
    TextField(pDX, IDC_BIBLIO_LAST_PAGE, m_lastPage, FixedFieldLimit);
    TextField(pDX, IDC_BIBLIO_CAS, m_casCode, CasLimit);
}

IMPLEMENT_DYNCREATE(CBiblioOriginDlg, CPropertyPage)

CBiblioOriginDlg::CBiblioOriginDlg() : CPropertyPage(IDD_BIBLIO_ORIGIN) {}

BOOL CBiblioOriginDlg::OnInitDialog()
{
    // The rows must be in the combo box before the base class call, which runs DoDataExchange and
    // selects row m_database; in an empty list that selection would fail. The box must not sort
    // its rows, or the index would no longer match the table.
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_BIBLIO_DATABASE))))
        for (const auto& database : Databases)
            list->AddString(database.name);
    return CPropertyPage::OnInitDialog();
}

void CBiblioOriginDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_BIBLIO_DATABASE, m_database);
    TextField(pDX, IDC_BIBLIO_REFERENCE, m_referenceCode, ReferenceLimit);
    TextField(pDX, IDC_BIBLIO_RECORDED, m_recorded, DateLimit);
    TextField(pDX, IDC_BIBLIO_UPDATED, m_updated, DateLimit);
    TextField(pDX, IDC_BIBLIO_METHOD, m_creationMethod, LongTextLimit);
    TextField(pDX, IDC_BIBLIO_REMARKS, m_remarks, RemarksLimit);
}

IMPLEMENT_DYNCREATE(CBiblioCommentDlg, CPropertyPage)

CBiblioCommentDlg::CBiblioCommentDlg() : CPropertyPage(IDD_BIBLIO_COMMENTS) {}

void CBiblioCommentDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BIBLIO_COMMENTS, m_comments);
}

// ---- CBiblioSheet

IMPLEMENT_DYNAMIC(CBiblioSheet, CPropertySheet)

CBiblioSheet::CBiblioSheet(CWnd* pParentWnd) : CPropertySheet(IDS_BIBLIOGRAPHIC_DATA, pParentWnd)
{
    // Removes the Apply button, so changes are taken or dropped for the sheet as a whole, and the
    // next line removes the Help button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The pages are members of the sheet and are added by address, so they live as long as it
    // does. The order of these calls is the order of the tabs.
    AddPage(&m_compound);
    AddPage(&m_crystalData);
    AddPage(&m_publication);
    AddPage(&m_origin);
    AddPage(&m_comment);
}

void CBiblioSheet::LoadStructure(const CStructure& structure)
{
    const CBiblio& b = structure.biblio;
    m_compound.m_structuralFormula = b.structuralFormula;
    m_compound.m_analyticalFormula = b.analyticalFormula;
    m_compound.m_commonName = b.commonName;
    m_compound.m_systematicName = b.systematicName;
    m_compound.m_structureType = b.structureType;
    m_compound.m_mineralName = b.mineralName;
    m_compound.m_source = b.compoundSource;

    const CCrystalData& c = structure.crystalData;
    m_crystalData.m_formulaWeight = c.statedFormulaWeight;
    m_crystalData.m_density = c.measuredDensity;
    m_crystalData.m_meltingPoint = c.meltingPoint;
    m_crystalData.m_rAll = c.rAll;
    m_crystalData.m_rObs = c.rObs;
    m_crystalData.m_z = c.z;
    // Kept apart from the page's copy, which the user can change, so that StoreStructure can tell
    // whether Z is different.
    m_loadedZ = c.z;

    m_publication.m_title = b.title;
    m_publication.m_authors = b.authors;
    m_publication.m_coden = FixedText(b.journalCode);
    // The year's leading integer; a text without one is year 0.
    const long year = std::strtol(FixedText(b.year).GetString(), nullptr, 10);
    // strtol stops at the first character that is no digit, so "1998a" gives 1998. A negative
    // number becomes 0 before the cast, which would otherwise turn it into a huge unsigned year.
    m_publication.m_year = year > 0 ? UINT(year) : 0;
    m_publication.m_volume = FixedText(b.volume);
    m_publication.m_firstPage = FixedText(b.firstPage);
    m_publication.m_lastPage = FixedText(b.lastPage);
    m_publication.m_casCode = b.casCode;

    m_origin.m_database = DatabaseIndexOfCode(b.database);
    // The raw code is needed as well as the index, because an index of -1 no longer tells which
    // code it came from.
    m_loadedDatabase = b.database;
    m_origin.m_referenceCode = FixedText(b.referenceCode);
    FormatDate(m_origin.m_recorded, b.recorded);
    FormatDate(m_origin.m_updated, b.updated);
    m_origin.m_creationMethod = b.creationMethod;
    m_origin.m_remarks = b.remarks;

    m_comment.m_comments = b.comments;
}

// Writes straight into the given structure. The loaded values are left as they are, so a second
// call still compares with what LoadStructure saw.
void CBiblioSheet::StoreStructure(CStructure& structure) const
{
    CBiblio& b = structure.biblio;
    b.structuralFormula = m_compound.m_structuralFormula;
    b.analyticalFormula = m_compound.m_analyticalFormula;
    b.commonName = m_compound.m_commonName;
    b.systematicName = m_compound.m_systematicName;
    b.structureType = m_compound.m_structureType;
    b.mineralName = m_compound.m_mineralName;
    b.compoundSource = m_compound.m_source;

    CCrystalData& c = structure.crystalData;
    c.statedFormulaWeight = m_crystalData.m_formulaWeight;
    c.measuredDensity = m_crystalData.m_density;
    c.meltingPoint = m_crystalData.m_meltingPoint;
    c.rAll = m_crystalData.m_rAll;
    c.rObs = m_crystalData.m_rObs;
    c.z = m_crystalData.m_z;

    b.title = m_publication.m_title;
    b.authors = m_publication.m_authors;
    StoreFixed(b.journalCode, m_publication.m_coden);
    CString year;
    // The year is written back from the number, not from the text that was loaded: "1998a" returns
    // as "1998", and year 0 as "0".
    year.Format("%u", m_publication.m_year);
    StoreFixed(b.year, year);
    StoreFixed(b.volume, m_publication.m_volume);
    StoreFixed(b.firstPage, m_publication.m_firstPage);
    StoreFixed(b.lastPage, m_publication.m_lastPage);
    b.casCode = m_publication.m_casCode;

    b.database = DatabaseCodeOfIndex(m_origin.m_database, m_loadedDatabase);
    StoreFixed(b.referenceCode, m_origin.m_referenceCode);
    ParseDate(m_origin.m_recorded, b.recorded);
    ParseDate(m_origin.m_updated, b.updated);
    b.creationMethod = m_origin.m_creationMethod;
    b.remarks = m_origin.m_remarks;

    b.comments = m_comment.m_comments;

    // The formula sum is requested again just for a changed Z: 4 loaded and 4 stored leaves it
    // alone, 4 changed to 2 does not. This comes last, when the structure already holds the new Z.
    if (c.z != m_loadedZ)
        structure.GetFormulaSum(b.formulaSum);
}
