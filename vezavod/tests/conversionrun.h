// Conversions the way the program runs them, for the round-trip tests: a fixture's path, one
// VezavodFile-like conversion, and the structures of a container, each in a converter of its own.
#pragma once

#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace conversionrun {

inline std::string Fixture(const std::string& name)
{
    return TestData(name).string();
}

// Imports into or exports from a container; an import's destination (and a CIF one) is created
// empty first, as the program does.
inline int Convert(int from, int to, const std::string& source, const std::string& destination)
{
    if (to == FormatContainer || to == FormatCif)
        convertfiles::WriteFile(destination, "");
    CVezavoder v(from, to, source.c_str(), destination.c_str());
    return from == FormatContainer ? v.ExportFile() : v.ImportFile();
}

inline std::vector<std::unique_ptr<CVezavoder>> Structures(const std::string& container)
{
    std::vector<std::unique_ptr<CVezavoder>> structures;
    CArray<LONG> starts;
    CFile file;
    EXPECT_TRUE(file.Open(container.c_str(), CFile::modeRead | CFile::typeBinary));
    const int count = ReadContainerStarts(file, starts);
    file.Close();
    for (int i = 0; i < count; ++i) {
        auto v = std::make_unique<CVezavoder>(FormatContainer, FormatCif, container.c_str(), "");
        EXPECT_TRUE(v->m_fileIn.Open(container.c_str(), CFile::modeRead | CFile::typeBinary));
        v->m_aStructureOffsets.Copy(starts);
        v->Reset();
        EXPECT_EQ(v->ReadStructureRecord(i), 1);
        structures.push_back(std::move(v));
    }
    return structures;
}

// The isotropic U of a site: Uiso as it is, Biso converted; -999 for other kinds.
inline float IsotropicU(const tagPARM& parm)
{
    if (parm.displacementKind == 5 && parm.isotropic != Unset)
        return parm.isotropic * 0.0126651472504f;
    return parm.displacementKind == 4 ? parm.isotropic : Unset;
}

// The disorder group of site index, empty when it has none.
inline std::string DisorderGroup(const CVezavoder& v, INT_PTR index)
{
    for (INT_PTR d = 0; d < v.m_aDisorders.GetSize(); ++d)
        if (v.m_aDisorders[d].parm == LONG(index))
            return std::string(v.m_aDisorders[d].group,
                               strnlen(v.m_aDisorders[d].group, sizeof v.m_aDisorders[d].group));
    return "";
}

// The first displacement entry of site index, null when there is none.
inline const tagTHERM* ThermOf(const CVezavoder& v, INT_PTR index)
{
    for (INT_PTR t = 0; t < v.m_aTherms.GetSize(); ++t)
        if (v.m_aTherms[t].parm == LONG(index))
            return &v.m_aTherms[t];
    return nullptr;
}

// Cell, cell s.u.s, space group and the placed sites (element, label as far as the shorter
// one goes, position, occupancy, U and disorder group) of two structures agree within the
// written digits (an occupation factor of four decimals on a sixfold special position gives
// 0.0003).
inline void ExpectSameSites(const CVezavoder& a, const CVezavoder& b, const std::string& name)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(a.m_cell[i], b.m_cell[i], 5e-5f * std::max(1.0f, std::fabs(a.m_cell[i]))) << name << " cell " << i;
    EXPECT_EQ(a.m_nSpaceGroupCode, b.m_nSpaceGroupCode) << name;
    std::vector<INT_PTR> placed;
    for (INT_PTR i = 0; i < a.m_aParms.GetSize(); ++i)
        if (HasPosition(a.m_aParms[i]))
            placed.push_back(i);
    ASSERT_EQ(INT_PTR(placed.size()), b.m_aParms.GetSize()) << name;
    for (size_t j = 0; j < placed.size(); ++j) {
        const tagPARM& p = a.m_aParms[placed[j]];
        const tagPARM& q = b.m_aParms[INT_PTR(j)];
        const std::string site = name + " " + p.label;
        EXPECT_EQ(p.element, q.element) << site;
        const size_t length = std::min(std::strlen(p.label), std::strlen(q.label));
        EXPECT_EQ(std::string(p.label, length), std::string(q.label, length)) << site;
        EXPECT_NEAR(p.x, q.x, 1e-5f) << site;
        EXPECT_NEAR(p.y, q.y, 1e-5f) << site;
        EXPECT_NEAR(p.z, q.z, 1e-5f) << site;
        EXPECT_NEAR(p.occupancy == Unset ? 1.0f : p.occupancy, q.occupancy == Unset ? 1.0f : q.occupancy, 5e-4f)
            << site;
        EXPECT_NEAR(IsotropicU(p), IsotropicU(q), 1e-5f) << site;
        EXPECT_EQ(DisorderGroup(a, placed[j]), DisorderGroup(b, INT_PTR(j))) << site;
        const tagTHERM* u = ThermOf(a, placed[j]);
        const tagTHERM* w = ThermOf(b, INT_PTR(j));
        ASSERT_EQ(u != nullptr && p.displacementKind == 1, w != nullptr && q.displacementKind == 1) << site;
        if (u && w && p.displacementKind == 1) {
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(u->values[k], w->values[k], 1e-5f) << site << " U " << k;
        }
    }
}

}  // namespace conversionrun
