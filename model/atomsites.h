// The atom sites: every distinct image of every parameter-list site under the operators and
// centring translations of the space group, in generation order (site by site; within a site
// operator by operator, each with its centrings in order). Images are told apart on the site
// moved onto its Wyckoff position, so a special position given to a few decimals makes as many
// atoms as its multiplicity; each site keeps the image of the coordinates as given. Positions are
// not reduced into the cell. The sites are derived again after loading, so they have no record of
// their own.
#pragma once

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <memory>

class CArchive;
class CCell;
class CParms;
class CSiteImageGrid;
class CSymmetry;

class CAtomSite : public CObject {
    DECLARE_SERIAL(CAtomSite)
public:
    CAtomSite() = default;
    CAtomSite(const CAtomSite&) = default;
    CAtomSite& operator=(const CAtomSite&) = default;

    int parmIndex = -1;
    SHORT op = -1;
    SHORT centring = -1;
    float xyz[3] = {-999.0f, -999.0f, -999.0f};
};

class CAtomSites : public CObject {
    DECLARE_SERIAL(CAtomSites)
public:
    CAtomSites();
    ~CAtomSites() override;

    // -1 without a list or a space group; 0 for an empty list, no operators or no centrings.
    // Without a cell, images are compared on the fractional axes only.
    int Generate(const CParms* parms, const CSymmetry* symmetry, const CCell* cell = nullptr);
    // One site per defined parameter site, as it stands; -1 without a list.
    int GenerateWithoutSymmetry(const CParms* parms);
    // The first site within 0.0005 of the point on every axis (no wrap across the cell edge).
    const CAtomSite* FindAtPosition(const float* point) const;
    // The whole array in the undo snapshot.
    void SerializeBackup(CArchive& ar);
    // The sites by where their lattice images fall, made on first use after the list changed
    // (cellLengths shape its buckets).
    const CSiteImageGrid& ImageGrid(const float* cellLengths) const;

    CArray<CAtomSite> sites;

private:
    mutable std::unique_ptr<CSiteImageGrid> m_imageGrid;
    // The list the grid was made of, so that a list changed behind the operations' back is seen.
    mutable const CAtomSite* m_gridData = nullptr;
    mutable INT_PTR m_gridCount = -1;
};
