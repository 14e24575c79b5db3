#include "docinfo.h"
#include "documenthead.h"
#include "pelorindoc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* DatabaseName(LONG database)
{
    switch (database) {
    case DatabaseICSD:
        return "ICSD";
    case DatabaseCRYSTMET:
        return "CRYSTMET";
    case DatabaseCSD:
        return "CSD";
    case DatabasePDB:
        return "PDB";
    default:
        return "?";
    }
}

// A fixed-size field of the record, zero-terminated unless it is full.
template <size_t N>
CString FieldText(const char (&field)[N])
{
    return CString(field, int(strnlen(field, N)));
}

void DescribeCell(const CCell& cell, CDocInfo& info)
{
    const float edges[3] = {cell.a, cell.b, cell.c};
    const float angles[3] = {cell.alpha, cell.beta, cell.gamma};
    std::copy(edges, edges + 3, info.cell);
    std::copy(angles, angles + 3, info.cell + 3);
    const float shortest = *std::min_element(edges, edges + 3);
    // An unset cell has no edge to compare with.
    if (shortest > 0)
        for (int i = 0; i < 3; ++i)
            info.relativeEdges[i] = edges[i] / shortest;
    // The records hold the cell's parameters; its volume follows from them.
    CCell metric;
    metric.SetParameters(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);
    info.volume = metric.ComputeVolume();
}

}  // namespace

int CPelorinDoc::ReadDocumentInfo(CArchive& ar, CDocInfo& info)
{
    if (!ReadDocumentHead(ar))
        return 0;
    m_structure.LoadFromArchive(ar);
    const CStructure& s = m_structure;
    const CBiblio& biblio = s.biblio;
    info.source = m_origin.sourcePath;
    info.index = m_origin.structureIndex;
    info.created = s.firstDate;
    info.updated = s.secondDate;
    info.origin = DatabaseName(biblio.database);
    info.code = FieldText(biblio.referenceCode);
    info.CAAN = biblio.casCode;
    info.year = std::atoi(FieldText(biblio.year));
    info.journal.Format("%s,%s,%s-%s", FieldText(biblio.journalCode).GetString(), FieldText(biblio.volume).GetString(),
                        FieldText(biblio.firstPage).GetString(), FieldText(biblio.lastPage).GetString());
    info.authors = biblio.authors;
    info.title = biblio.title;
    info.formulaSum = biblio.formulaSum;
    info.structuralFormula = biblio.structuralFormula;
    info.analyticalFormula = biblio.analyticalFormula;
    info.formulaType = biblio.formulaType;
    info.commonName = biblio.commonName;
    info.systematicName = biblio.systematicName;
    info.structureType = biblio.structureType;
    info.mineralName = biblio.mineralName;
    info.compoundSource = biblio.compoundSource;
    info.formulaWeight = s.crystalData.statedFormulaWeight;
    info.meltingPoint = s.crystalData.meltingPoint;
    info.rAll = s.crystalData.rAll;
    DescribeCell(s.cell, info);
    info.z = s.crystalData.z;
    info.density = s.crystalData.measuredDensity;
    // The records name the space group by its code; the library gives its symbol and number.
    if (s.symmetry.code > 0) {
        auto group = std::make_unique<CSymmetry>();
        group->code = s.symmetry.code;
        group->SetSpaceGroup();
        if (group->number > 0) {
            info.symbol = group->hermannMauguin;
            info.number = group->number;
        }
    }
    info.wyckoffSequence = biblio.wyckoffSequence;
    info.pearsonCode = biblio.pearsonCode;
    info.recorded = biblio.recorded;
    info.entryUpdated = biblio.updated;
    info.comments = biblio.comments;
    info.remarks = biblio.remarks;
    return 1;
}
