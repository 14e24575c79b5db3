#include "structure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Every symmetry code that names a position of the structure: the created atoms (markers and
// cell points aside), both codes of each rule and the codes of the reported geometry.
std::vector<SymmetryCode*> StoredCodes(CStructure& s)
{
    std::vector<SymmetryCode*> codes;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        codes.push_back(&s.atoms.atoms[i].code);
    for (INT_PTR i = 0; i < s.conns.conns.GetSize(); ++i) {
        codes.push_back(&s.conns.conns[i].first);
        codes.push_back(&s.conns.conns[i].second);
    }
    for (INT_PTR i = 0; i < s.geomInfos.distances.GetSize(); ++i)
        for (SymmetryCode& code : s.geomInfos.distances[i].codes)
            codes.push_back(&code);
    for (INT_PTR i = 0; i < s.geomInfos.angles.GetSize(); ++i)
        for (SymmetryCode& code : s.geomInfos.angles[i].codes)
            codes.push_back(&code);
    for (INT_PTR i = 0; i < s.geomInfos.torsions.GetSize(); ++i)
        for (SymmetryCode& code : s.geomInfos.torsions[i].codes)
            codes.push_back(&code);
    return codes;
}

// The anisotropic displacement of a site carried through the rotation r (rows of four):
// U' = R U R^T, the six values in the order 11, 22, 33, 12, 13, 23.
void RotateDisplacement(const float* r, const float* in, float* out)
{
    const double u[3][3] = {{in[0], in[3], in[4]}, {in[3], in[1], in[5]}, {in[4], in[5], in[2]}};
    double turned[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    turned[i][j] += double(r[4 * i + k]) * u[k][l] * double(r[4 * j + l]);
    const int pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
    for (int n = 0; n < 6; ++n)
        out[n] = float(turned[pairs[n][0]][pairs[n][1]]);
}

}  // namespace

int CStructure::TransformToP1()
{
    const INT_PTR oldCount = parms.sites.GetSize();
    const INT_PTR newCount = atomSites.sites.GetSize();
    // Every site to be made is checked first, so that a bad one changes nothing.
    for (INT_PTR i = 0; i < newCount; ++i) {
        const CAtomSite& g = atomSites.sites[i];
        if (g.parmIndex < 0 || g.parmIndex >= oldCount || g.op < 0 || g.op >= CSymmetry::MaxOperators ||
            g.centring < 0 || g.centring >= CSymmetry::MaxCentrings)
            return -1;
    }

    CArray<CParm> old;
    old.Copy(parms.sites);
    CArray<CTherm> oldTherms;
    oldTherms.Copy(parms.therms);
    CArray<CAetInfo> oldInfos;
    oldInfos.Copy(parms.aetInfos);
    parms.sites.SetSize(newCount);
    parms.therms.RemoveAll();
    if (oldInfos.GetSize() > 0)
        parms.aetInfos.SetSize(newCount);

    // The codes by the site, operator and centring they name before the transformation; each is
    // rewritten once, by the generated site that stands for it.
    std::map<std::pair<LONG, int>, std::vector<SymmetryCode*>> byOperation;
    for (SymmetryCode* code : StoredCodes(*this))
        byOperation[{code->parmIndex, code->Operator() | code->Centring() << 6}].push_back(code);

    for (INT_PTR i = 0; i < newCount; ++i) {
        CAtomSite& g = atomSites.sites[i];
        const int p = g.parmIndex;
        CParm site = old[p];
        int shift[3];
        for (int axis = 0; axis < 3; ++axis) {
            // An undefined coordinate stays undefined and moves nothing.
            const bool defined = g.xyz[axis] != -999.0f;
            shift[axis] = defined ? int(std::floor(g.xyz[axis])) : 0;
            // In double precision, so that the shift costs no digits of the coordinate.
            const double moved = double(g.xyz[axis]) + 1000.0;
            site.xyz[axis] = defined ? float(moved - std::floor(moved)) : -999.0f;
        }
        std::fill(std::begin(site.siteSymmetry), std::end(site.siteSymmetry), '\0');
        site.siteSymmetry[0] = '1';
        site.wyckoffLetter = 'a';
        site.multiplicity = 1;
        parms.sites[i] = site;
        if (p < oldInfos.GetSize())
            parms.aetInfos[i] = oldInfos[p];
        for (INT_PTR t = 0; t < oldTherms.GetSize(); ++t) {
            if (oldTherms[t].siteIndex != p)
                continue;
            CTherm therm = oldTherms[t];
            therm.siteIndex = int(i);
            RotateDisplacement(symmetry.operators[g.op], oldTherms[t].values, therm.values);
            RotateDisplacement(symmetry.operators[g.op], oldTherms[t].esds, therm.esds);
            for (float& esd : therm.esds)
                esd = std::fabs(esd);
            parms.therms.Add(therm);
        }

        auto found = byOperation.find({p, g.op | g.centring << 6});
        if (found != byOperation.end()) {
            for (SymmetryCode* code : found->second) {
                code->parmIndex = LONG(i);
                code->SetOperation(0, 0);
                for (int axis = 0; axis < 3; ++axis)
                    code->translation[axis] = static_cast<signed char>(code->translation[axis] + shift[axis]);
            }
            byOperation.erase(found);
        }
        g.parmIndex = int(i);
        g.op = 0;
        g.centring = 0;
    }

    parms.RenumberLabels();
    symmetry.SetCode(100);
    symmetry.operatorCount = 0;
    std::fill(&symmetry.operators[0][0], &symmetry.operators[0][0] + sizeof symmetry.operators / sizeof(float), 0.0f);
    symmetry.SetSpaceGroup();
    MarkParametersChanged();
    // The Pearson code, Wyckoff sequence and formula type described the old group.
    UpdateCrystalData();
    return int(newCount);
}
