// The descriptors of CVezavoder's structure that need its whole parameter list: the sum formula
// with the formula weight, the Wyckoff letter counts, the ANX formula and the Pearson symbol.
#include "vezavoder.h"

#include "descriptors.h"
#include "elementtable.h"

#include "model/base/valuetext.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

namespace {

bool IsHydrogen(int element)
{
    return element == 1 || element == 108 || element == 109;
}

bool IsElement(int element)
{
    return element >= 1 && element <= 109;
}

bool IsPartial(float occupancy)
{
    return occupancy > 0 && occupancy < 1;
}

bool SamePlace(const tagPARM& a, const tagPARM& b, float within)
{
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within && std::fabs(a.z - b.z) <= within;
}

// The sites in order along x, so that the sites near a place are found without comparing every
// pair: SamePlace judges each axis apart, and only sites whose x lies within reach can pass. With a
// site at a non-finite x there is no order and every site is a candidate.
class SitesAlongX {
public:
    explicit SitesAlongX(const CArray<tagPARM>& parms) : m_order(size_t(parms.GetSize()))
    {
        const tagPARM* const sites = parms.GetData();
        m_finite = std::all_of(sites, sites + m_order.size(), [](const tagPARM& p) { return std::isfinite(p.x); });
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = {sites[i].x, 0, i};
        if (!m_finite)
            return;
        // By x, sites of one x in list order: each site's x and index make one whole number that
        // orders as they do (0 and -0 made one), so that the sort compares numbers, and the
        // searches read one array instead of reaching into the sites.
        std::vector<std::uint64_t> keys(m_order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = std::uint64_t(OrderedBits(sites[i].x)) << 32 | std::uint64_t(i);
        // Sorted by the x half a byte at a time, each pass keeping the order of equal bytes: the
        // keys come in list order, so equal x stay in it as a sort of the whole key leaves them,
        // in a few passes over the keys instead of a comparison sort's many.
        std::vector<std::uint64_t> sorted(keys.size());
        for (int shift = 32; shift < 64; shift += 8) {
            size_t starts[257] = {};
            for (const std::uint64_t key : keys)
                ++starts[((key >> shift) & 0xff) + 1];
            if (std::find(starts + 1, starts + 257, keys.size()) != starts + 257)
                continue;  // one byte for all: the pass would move nothing
            for (size_t b = 0; b < 256; ++b)
                starts[b + 1] += starts[b];
            for (const std::uint64_t key : keys)
                sorted[starts[(key >> shift) & 0xff]++] = key;
            keys.swap(sorted);
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            const size_t site = size_t(keys[k] & 0xffffffffu);
            m_order[k].x = sites[site].x;
            m_order[k].site = site;
            m_order[site].place = std::uint32_t(k);
        }
    }

    // Calls near(j) for every site j that may stand within the distance of site i, in order along
    // x, until it returns true; whether one did. The search begins at the site's own place and
    // steps back over the sites within reach, fewer than the steps of a halving search.
    template <typename Near>
    bool AnyNearSite(size_t i, const tagPARM& p, float within, Near near) const
    {
        const float reach = Reach(p, within);
        if (!m_finite)
            return Scan(0, p, reach, near);
        const float bound = p.x - reach;
        size_t first = m_order[i].place;
        while (first > 0 && m_order[first - 1].x >= bound)
            --first;
        return Scan(first, p, reach, near);
    }

    // Calls each(i) for every site in order along x (in list order without one).
    template <typename Each>
    void EachAlong(Each each) const
    {
        m_turn = 0;
        for (const Entry& e : m_order)
            each(e.site);
    }

    // As AnyNear, for the sites taken in the order of EachAlong: the search begins a step or two
    // from where the one before began instead of halving the whole list, which costs a miss of
    // the branch at each halving.
    template <typename Near>
    bool AnyNearInTurn(const tagPARM& p, float within, Near near) const
    {
        const float reach = Reach(p, within);
        if (m_finite) {
            const float bound = p.x - reach;
            while (m_turn > 0 && m_order[m_turn - 1].x >= bound)
                --m_turn;
            while (m_turn < m_order.size() && m_order[m_turn].x < bound)
                ++m_turn;
        }
        return Scan(m_finite ? m_turn : 0, p, reach, near);
    }

private:
    // The site at a place along x and its x; and, in the room those leave, the place of the site
    // whose index is this entry's: the site's place without a list of its own.
    struct Entry {
        float x;
        std::uint32_t place;
        size_t site;
    };

    // The bits of a finite x as a number that orders as x does.
    static std::uint32_t OrderedBits(float x)
    {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(x == 0 ? 0.0f : x);
        return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    }

    // A reach a little wider than the distance: SamePlace compares rounded differences.
    static float Reach(const tagPARM& p, float within) { return within * 1.001f + std::fabs(p.x) * 1e-6f; }

    template <typename Near>
    bool Scan(size_t first, const tagPARM& p, float reach, Near near) const
    {
        for (size_t k = first; k < m_order.size(); ++k) {
            if (m_finite && m_order[k].x > p.x + reach)
                break;
            if (near(m_order[k].site))
                return true;
        }
        return false;
    }

    std::vector<Entry> m_order;
    bool m_finite = false;
    mutable size_t m_turn = 0;  // where the last search in turn began
};

// The sites' order along x, made when it is first needed and then shared by the descriptors that
// search it: an import derives three of them from the same sites.
class SiteOrder {
public:
    explicit SiteOrder(const CArray<tagPARM>& parms) : m_parms(parms) {}

    const SitesAlongX& Along()
    {
        if (!m_along)
            m_along.emplace(m_parms);
        return *m_along;
    }

private:
    const CArray<tagPARM>& m_parms;
    std::optional<SitesAlongX> m_along;
};

// For each partly occupied site, whether an earlier site that may share its place (shares(j))
// stands there within the distance on each axis, as SamePlace judges.
template <typename Shares>
std::vector<char> PlacesTakenBefore(const CArray<tagPARM>& parms, SiteOrder& order, float within, Shares shares)
{
    const size_t n = size_t(parms.GetSize());
    std::vector<char> taken(n, 0);
    // Only partial sites are ever taken: an entry of whole sites (a protein) needs no order.
    if (std::none_of(parms.GetData(), parms.GetData() + n, [](const tagPARM& p) { return IsPartial(p.occupancy); }))
        return taken;
    // Each site's answer is its own: they are found in order along x.
    const SitesAlongX& along = order.Along();
    along.EachAlong([&](size_t i) {
        const tagPARM& p = parms[INT_PTR(i)];
        if (IsPartial(p.occupancy))
            taken[i] = along.AnyNearInTurn(p, within, [&](size_t j) {
                const tagPARM& other = parms[INT_PTR(j)];
                return j < i && shares(other) && SamePlace(other, p, within);
            });
    });
    return taken;
}

float OccupancyOrOne(const tagPARM& parm)
{
    return parm.occupancy == Unset ? 1.0f : parm.occupancy;
}

// An ANX position: a site's place with its dominant species and the summed occupancy of every
// site there.
struct AnxPosition {
    const tagPARM* site;
    int element;
    int charge;  // rounded
    double occupancy;
    double esd;
};

struct AnxGroup {
    int element;
    int charge;
    std::vector<const AnxPosition*> positions;
};

struct AnxList {
    const char* letters;
    size_t capacity;
    std::vector<long long> counts;
    bool overflow = false;
};

int RoundedCharge(float charge)
{
    return int(std::floor((charge == Unset ? 0.0 : double(charge)) + 0.5));
}

std::vector<AnxPosition> AnxPositions(const CArray<tagPARM>& parms, SiteOrder& order)
{
    auto counts = [](const tagPARM& p) { return IsElement(p.element) && p.multiplicity >= 1 && p.multiplicity <= 192; };
    const SitesAlongX& along = order.Along();
    std::vector<char> placed(size_t(parms.GetSize()), 0);  // whether a position stands on the site
    std::vector<size_t> there;
    std::vector<AnxPosition> positions;
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& p = parms[i];
        if (!counts(p) || !HasPosition(p) || (IsHydrogen(p.element) && p.charge != Unset && p.charge > 0) ||
            (p.occupancy != Unset && p.occupancy <= 0))
            continue;
        // One pass over the sites there: a position already on the place takes the site, else the
        // sites that count are gathered.
        there.clear();
        const bool taken = along.AnyNearSite(size_t(i), p, 0.0001f, [&](size_t j) {
            const tagPARM& other = parms[INT_PTR(j)];
            if (!SamePlace(other, p, 0.0001f))
                return false;
            if (placed[j])
                return true;
            if (counts(other))
                there.push_back(j);
            return false;
        });
        if (taken)
            continue;
        placed[size_t(i)] = 1;
        // The sites there in file order: the first of the highest occupancy names the species.
        std::sort(there.begin(), there.end());
        AnxPosition position{&p, p.element, RoundedCharge(p.charge), 0, 0};
        float best = -1e30f;
        for (size_t j : there) {
            const tagPARM& s = parms[INT_PTR(j)];
            const float occupancy = OccupancyOrOne(s);
            if (occupancy > best) {
                best = occupancy;
                position.element = s.element;
                position.charge = RoundedCharge(s.charge);
            }
            position.occupancy += occupancy;
            if (s.occupancyEsd > 0)
                position.esd += double(s.occupancyEsd) * occupancy;
        }
        positions.push_back(position);
    }
    return positions;
}

// The number of atoms of a species in the cell, recounted from whole multiplicities when the
// occupancies leave a fraction beyond their uncertainty.
long long GroupCount(const AnxGroup& group)
{
    double amount = 0, esd = 0;
    for (const AnxPosition* p : group.positions) {
        amount += p->site->multiplicity * p->occupancy;
        esd += p->esd;
    }
    const double tolerance = std::max(esd / double(group.positions.size()), 0.01);
    if (amount - std::floor(amount) > tolerance) {
        amount = 0;
        for (const AnxPosition* p : group.positions) {
            const double product = p->site->multiplicity * p->occupancy;
            amount += product - std::floor(product) < tolerance ? product : double(p->site->multiplicity);
        }
    }
    // An occupancy that is not a number (a damaged file) counts nothing.
    if (std::isnan(amount))
        return 0;
    return std::llround(std::clamp(std::floor(amount + 0.5), 0.0, 1e6));
}

int WyckoffLetterCounts(const CArray<tagPARM>& parms, SiteOrder& order, WORD (&counts)[27])
{
    std::fill(std::begin(counts), std::end(counts), WORD(0));
    int last = -1;
    const std::vector<char> taken = PlacesTakenBefore(parms, order, 0.0001f, [](const tagPARM&) { return true; });
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& p = parms[i];
        const char letter = p.wyckoff;
        const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || letter == '@';
        if (!isLetter || p.element == 0 || p.element == 255 || (IsHydrogen(p.element) && p.charge == 1.0f))
            continue;
        if (taken[size_t(i)])
            continue;
        const int slot = letter == '@' ? 26 : (letter | 0x20) - 'a';
        ++counts[slot];
        last = int(i);
    }
    return last;
}

CString AnxFormula(const CArray<tagPARM>& parms, SiteOrder& order)
{
    const std::vector<AnxPosition> positions = AnxPositions(parms, order);
    std::vector<AnxGroup> groups;
    for (const AnxPosition& p : positions) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const AnxGroup& g) { return g.element == p.element && g.charge == p.charge; });
        if (it == groups.end())
            it = groups.insert(groups.end(), AnxGroup{p.element, p.charge, {}});
        it->positions.push_back(&p);
    }

    AnxList cations{"ABCDEFGHIJKLM", 13, {}};
    AnxList neutral{"NOPQR", 5, {}};
    AnxList anions{"XYZWVUTS", 8, {}};
    for (const AnxGroup& g : groups) {
        AnxList& list = g.charge > 0 ? cations : g.charge < 0 ? anions : neutral;
        if (list.counts.size() >= list.capacity)
            list.overflow = true;
        else
            list.counts.push_back(GroupCount(g));
    }

    long long r = 9999;
    long long common = 0;
    for (AnxList* list : {&cations, &neutral, &anions}) {
        std::sort(list->counts.begin(), list->counts.end());
        if (!list->counts.empty())
            r = std::min(r, list->counts.front());
        for (long long n : list->counts)
            common = std::gcd(common, n);
    }
    r = std::max(r, 1LL);
    // The smallest m for which every m x n is a multiple of r.
    const long long m = r / std::gcd(r, common);

    CString text;
    for (AnxList* list : {&cations, &neutral, &anions}) {
        for (size_t i = 0; i < list->counts.size(); ++i) {
            const long long n = m * list->counts[i] / r;
            text += list->letters[i];
            if (n >= 2)
                text.AppendFormat("%lld", n);
        }
        if (list->overflow)
            text += "...";
    }
    return text;
}

CString PearsonSymbol(const CArray<tagPARM>& parms, int code, SiteOrder& order)
{
    OrvixRecord record;
    if (!record.Fill(code) || record.Code() != code)
        return CString();
    const int system = record.CrystalSystem();
    const int lattice = record.LatticeType();
    const char first = system >= 1 && system <= 7 ? "amothhc"[system - 1] : '?';
    // Rhombohedral axes: the cell is primitive and its count already the primitive one.
    const bool rhombohedralAxes = system == 5 && lattice == 1;
    const char second = rhombohedralAxes ? 'R' : lattice >= 1 && lattice <= 8 ? "PFABCIRR"[lattice - 1] : '?';

    long long count = 0;
    const std::vector<char> taken =
        PlacesTakenBefore(parms, order, 0.00001f, [](const tagPARM& other) { return IsPartial(other.occupancy); });
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& p = parms[i];
        if (p.multiplicity < 1 || p.multiplicity > 192 || !HasPosition(p))
            continue;
        if (taken[size_t(i)])
            continue;
        count += p.multiplicity;
    }
    if (lattice == 7 || lattice == 8)
        count /= 3;
    CString text;
    text.Format("%c%c%lld", first, second, count);
    return text;
}

}  // namespace

LONG CVezavoder::DeriveFormulaUnits() const
{
    if (m_crystalData.formulaWeight == Unset || !(m_crystalData.formulaWeight > 0))
        return 0;
    double mass = 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& p = m_aParms[i];
        if (IsElement(p.element))
            mass += AtomicWeight(p.element) * (p.multiplicity == 0 || p.multiplicity > 192 ? 1 : p.multiplicity) *
                    double(OccupancyOrOne(p));
    }
    // Sites without their hydrogen atoms still round to the whole count.
    const double units = std::floor(mass / m_crystalData.formulaWeight + 0.5);
    return units >= 1 && units <= 1e6 ? LONG(units) : 0;
}

float CVezavoder::ComputeSumFormula()
{
    const int zf = m_crystalData.Z >= 1 ? m_crystalData.Z : 1;
    std::vector<std::pair<int, double>> amounts;  // in the order of each element's first site
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& p = m_aParms[i];
        if (!IsElement(p.element))
            continue;
        const int multiplicity = p.multiplicity == 0 || p.multiplicity > 192 ? 1 : p.multiplicity;
        auto it = std::find_if(amounts.begin(), amounts.end(), [&](const auto& a) { return a.first == p.element; });
        if (it == amounts.end())
            it = amounts.insert(amounts.end(), {p.element, 0.0});
        it->second += multiplicity * double(OccupancyOrOne(p));
    }
    if (amounts.empty())
        return Unset;
    double weight = 0;
    CString text;
    for (const auto& [element, amount] : amounts) {
        weight += AtomicWeight(element) * amount;
        char symbol[3];
        char count[64];
        std::snprintf(count, sizeof count, "%5.3f", amount / zf);
        TrimTrailingZeros(count);
        text.AppendFormat("%s%s ", ElementSymbolOf(symbol, element), std::strcmp(count, "1") == 0 ? "" : count);
    }
    m_strFormulaSum = text.TrimRight();
    return float(weight / zf);
}

int CVezavoder::CountWyckoffLetters(WORD (&counts)[27]) const
{
    SiteOrder order(m_aParms);
    return WyckoffLetterCounts(m_aParms, order, counts);
}

CString CVezavoder::ComputeAnxFormula() const
{
    SiteOrder order(m_aParms);
    return AnxFormula(m_aParms, order);
}

CString CVezavoder::ComputePearsonSymbol() const
{
    SiteOrder order(m_aParms);
    return PearsonSymbol(m_aParms, m_nSpaceGroupCode, order);
}

void CVezavoder::FillSiteDescriptors()
{
    SiteOrder order(m_aParms);
    WORD counts[27];
    if (m_strWyckoffSequence.IsEmpty() && WyckoffLetterCounts(m_aParms, order, counts) >= 0)
        m_strWyckoffSequence = FormatWyckoffSequence(counts);
    if (m_strAnxFormula.IsEmpty() && !m_aParms.IsEmpty() && m_aParms.GetSize() <= 1000)
        m_strAnxFormula = AnxFormula(m_aParms, order);
    if (m_strPearsonSymbol.IsEmpty() && !m_aParms.IsEmpty())
        m_strPearsonSymbol = PearsonSymbol(m_aParms, m_nSpaceGroupCode, order);
}
