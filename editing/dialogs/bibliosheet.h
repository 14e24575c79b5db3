// CBiblioSheet: the bibliographic data sheet (caption 169) with its five pages, "Compound" (202),
// "Crystal data" (203), "Publication" (204), "Origin" (205) and "Comments" (206). The pages edit
// copies of a structure's descriptive data and crystal data; the sheet fills them from the
// structure and writes them back after OK.
#pragma once

#include "platform/ui/propertypage.h"
#include "platform/ui/propertysheet.h"

class CStructure;

constexpr UINT IDS_BIBLIOGRAPHIC_DATA = 169;
constexpr UINT IDD_BIBLIO_COMPOUND = 202;
constexpr UINT IDD_BIBLIO_CRYSTAL_DATA = 203;
constexpr UINT IDD_BIBLIO_PUBLICATION = 204;
constexpr UINT IDD_BIBLIO_ORIGIN = 205;
constexpr UINT IDD_BIBLIO_COMMENTS = 206;
// Compound.
constexpr UINT IDC_BIBLIO_COMMON_NAME = 1277;
constexpr UINT IDC_BIBLIO_SYSTEMATIC_NAME = 1278;
constexpr UINT IDC_BIBLIO_STRUCTURE_TYPE = 1279;
constexpr UINT IDC_BIBLIO_STRUCTURAL_FORMULA = 1280;
constexpr UINT IDC_BIBLIO_ANALYTICAL_FORMULA = 1281;
constexpr UINT IDC_BIBLIO_MINERAL_NAME = 1282;
constexpr UINT IDC_BIBLIO_SOURCE = 1283;
// Crystal data.
constexpr UINT IDC_BIBLIO_FORMULA_WEIGHT = 1278;
constexpr UINT IDC_BIBLIO_DENSITY = 1279;
constexpr UINT IDC_BIBLIO_MELTING_POINT = 1280;
constexpr UINT IDC_BIBLIO_R_ALL = 1281;
constexpr UINT IDC_BIBLIO_R_OBS = 1282;
constexpr UINT IDC_BIBLIO_Z = 1111;
// Publication.
constexpr UINT IDC_BIBLIO_TITLE = 1284;
constexpr UINT IDC_BIBLIO_AUTHORS = 1285;
constexpr UINT IDC_BIBLIO_CODEN = 1286;
constexpr UINT IDC_BIBLIO_YEAR = 1288;
constexpr UINT IDC_BIBLIO_VOLUME = 1289;
constexpr UINT IDC_BIBLIO_FIRST_PAGE = 1290;
constexpr UINT IDC_BIBLIO_LAST_PAGE = 1291;
constexpr UINT IDC_BIBLIO_CAS = 1292;
// Origin.
constexpr UINT IDC_BIBLIO_DATABASE = 1288;
constexpr UINT IDC_BIBLIO_REFERENCE = 1100;
constexpr UINT IDC_BIBLIO_RECORDED = 1101;
constexpr UINT IDC_BIBLIO_UPDATED = 1210;
constexpr UINT IDC_BIBLIO_METHOD = 1103;
constexpr UINT IDC_BIBLIO_REMARKS = 1289;
// Comments.
constexpr UINT IDC_BIBLIO_COMMENTS = 1290;

// The database list's position of a stored database code, -1 (no choice) for a code it lacks;
// and back, where no choice keeps the code the structure had.
int DatabaseIndexOfCode(LONG code);
LONG DatabaseCodeOfIndex(int index, LONG previous);

class CBiblioCompoundDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CBiblioCompoundDlg)
public:
    CBiblioCompoundDlg();

    CString m_structuralFormula;
    CString m_analyticalFormula;
    CString m_commonName;
    CString m_systematicName;
    CString m_structureType;
    CString m_mineralName;
    CString m_source;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CBiblioCrystalDataDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CBiblioCrystalDataDlg)
public:
    CBiblioCrystalDataDlg();

    // -999 (Z: below 0) shows an empty field, which reads back as -999 (Z: -1).
    float m_formulaWeight = -999.0f;
    float m_density = -999.0f;
    float m_meltingPoint = -999.0f;
    float m_rAll = -999.0f;
    float m_rObs = -999.0f;
    int m_z = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CBiblioPublicationDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CBiblioPublicationDlg)
public:
    CBiblioPublicationDlg();

    CString m_title;
    CString m_authors;
    CString m_coden;
    UINT m_year = 0;
    CString m_volume;
    CString m_firstPage;
    CString m_lastPage;
    CString m_casCode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CBiblioOriginDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CBiblioOriginDlg)
public:
    CBiblioOriginDlg();

    int m_database = -1;  // list position
    CString m_referenceCode;
    CString m_recorded;
    CString m_updated;
    CString m_creationMethod;
    CString m_remarks;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CBiblioCommentDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CBiblioCommentDlg)
public:
    CBiblioCommentDlg();

    CString m_comments;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CBiblioSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CBiblioSheet)
public:
    explicit CBiblioSheet(CWnd* pParentWnd = nullptr);

    // Every page from the structure's descriptive and crystal data; Z is remembered.
    void LoadStructure(const CStructure& structure);
    // Every page back into the structure; a Z other than the one loaded recomputes the formula
    // sum. A database left without a choice keeps the structure's code.
    void StoreStructure(CStructure& structure) const;

    CBiblioCompoundDlg m_compound;
    CBiblioCrystalDataDlg m_crystalData;
    CBiblioPublicationDlg m_publication;
    CBiblioOriginDlg m_origin;
    CBiblioCommentDlg m_comment;

private:
    int m_loadedZ = -1;
    LONG m_loadedDatabase = 0;
};
