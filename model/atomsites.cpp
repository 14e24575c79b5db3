/*
 * Expands the parameter-list sites into atom sites, either through the operators and centrings of
 * a space group or one for one without symmetry, and finds a site by position. Both ways of
 * filling, like reading the undo snapshot, empty the list and drop the image grid, which ImageGrid
 * makes again from the list when next asked. The coordinates as given supply the stored images,
 * while the site moved onto its Wyckoff position serves only to decide which images coincide.
 */
#include "atomsites.h"

#include "parms.h"
#include "siteanalysis.h"
#include "siteimagegrid.h"
#include "model/base/symmetry.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CAtomSite, CObject, 0)
IMPLEMENT_SERIAL(CAtomSites, CObject, 0)

CAtomSites::CAtomSites() = default;
CAtomSites::~CAtomSites() = default;

const CSiteImageGrid& CAtomSites::ImageGrid(const float* cellLengths) const
{
    // Address and size reveal a list that was moved, grew or shrank. Coordinates changed in place
    // alter neither, so code doing that has to reset m_imageGrid itself.
    if (!m_imageGrid || m_gridData != sites.GetData() || m_gridCount != sites.GetSize()) {
        m_imageGrid = std::make_unique<CSiteImageGrid>(sites.GetData(), int(sites.GetSize()), cellLengths);
        m_gridData = sites.GetData();
        m_gridCount = sites.GetSize();
    }
    return *m_imageGrid;
}

int CAtomSites::Generate(const CParms* parms, const CSymmetry* symmetry, const CCell* cell)
{
    // Emptied before the arguments are checked, so a call that returns -1 or 0 leaves no sites of
    // an earlier structure behind.
    m_imageGrid.reset();
    sites.RemoveAll();
    if (!parms || !symmetry)
        return -1;
    const int operators = symmetry->operatorCount;
    const int centrings = symmetry->centringCount;
    if (parms->sites.IsEmpty() || operators <= 0 || centrings <= 0)
        return 0;
    const SiteMetric metric(cell);
    std::vector<PositionTriplet> positions;
    for (int w = 0; w < std::min(symmetry->wyckoffCount, int(CSymmetry::MaxWyckoff)); ++w)
        positions.push_back(std::to_array(symmetry->wyckoff[w].matrix));
    const WyckoffFinder finder(*symmetry, metric, positions);
    // Room for every image at once: on large structures the moves of a growing list, and the
    // fresh memory they touch, cost more than the images.
    sites.Reserve(parms->sites.GetSize() * operators * centrings);
    std::vector<std::array<float, 3>> kept;
    for (INT_PTR i = 0; i < parms->sites.GetSize(); ++i) {
        const CParm& site = parms->sites[i];
        // A duplicate is left out only when duplicateOf names its original; with a negative index
        // it is expanded like any other site.
        if ((site.siteFlags & SiteMixedMember) || ((site.siteFlags & SiteDuplicate) && site.duplicateOf >= 0) ||
            !site.HasCoordinates())
            continue;
        float tolerance[3];
        EsdTolerances(site.esd, tolerance);
        float onPosition[3];
        finder.Find(site.xyz, site.esd, onPosition);
        // Only images of this same site can coincide with each other; they are compared as
        // images of the site on its position.
        kept.clear();
        for (int k = 0; k < operators; ++k) {
            float p[3], onP[3];
            if (!symmetry->ApplyOperator(k, site.xyz, p) || !symmetry->ApplyOperator(k, onPosition, onP))
                continue;
            for (int c = 0; c < centrings; ++c) {
                CAtomSite image;
                std::array<float, 3> onImage;
                if (!symmetry->AddCentringTranslation(c, p, image.xyz) ||
                    !symmetry->AddCentringTranslation(c, onP, onImage.data()))
                    continue;
                // The first of several coinciding images stays, so op and centring name the
                // earliest pair that reaches the place. With 4 operators and 2 centrings there are
                // 8 candidates; if they coincide in pairs, 4 are added.
                bool seen = false;
                for (size_t s = 0; s < kept.size() && !seen; ++s)
                    seen = SamePositionWithWrap(onImage.data(), kept[s].data(), tolerance, 10.0f);
                if (seen)
                    continue;
                image.parmIndex = int(i);
                image.op = SHORT(k);
                image.centring = SHORT(c);
                sites.Add(image);
                kept.push_back(onImage);
            }
        }
    }
    return int(sites.GetSize());
}

int CAtomSites::GenerateWithoutSymmetry(const CParms* parms)
{
    m_imageGrid.reset();
    sites.RemoveAll();
    if (!parms)
        return -1;
    for (INT_PTR i = 0; i < parms->sites.GetSize(); ++i) {
        const CParm& site = parms->sites[i];
        // Unlike in Generate, a site flagged as a duplicate gets its entry here too.
        if ((site.siteFlags & SiteMixedMember) || !site.HasCoordinates())
            continue;
        CAtomSite own;
        own.parmIndex = int(i);
        own.op = 0;
        own.centring = 0;
        for (int axis = 0; axis < 3; ++axis)
            own.xyz[axis] = site.xyz[axis];
        sites.Add(own);
    }
    return int(sites.GetSize());
}

// The result points into the array, so it must not be kept across a change of the list.
const CAtomSite* CAtomSites::FindAtPosition(const float* point) const
{
    const float tolerance[3] = {0.0005f, 0.0005f, 0.0005f};
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (SamePositionWithoutWrap(point, sites[i].xyz, tolerance, 1000.0f))
            return &sites[i];
    return nullptr;
}

void CAtomSites::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(sites.GetSize());
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            const CAtomSite& s = sites[i];
            ar << LONG(s.parmIndex) << s.op << s.centring << s.xyz[0] << s.xyz[1] << s.xyz[2];
        }
        return;
    }
    LONG count;
    ar >> count;
    // Thrown before the list is touched, so a negative count leaves the present sites in place; a
    // stream that ends later leaves those read so far.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_imageGrid.reset();
    sites.RemoveAll();
    // Element by element, so that a count larger than the stream ends in the archive's error.
    for (LONG i = 0; i < count; ++i) {
        CAtomSite s;
        ar >> s.parmIndex >> s.op >> s.centring >> s.xyz[0] >> s.xyz[1] >> s.xyz[2];
        sites.Add(s);
    }
}
