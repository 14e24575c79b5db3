// The texts that describe the expert parameters in the listing of changed settings, grouped by
// the advanced-settings pages (molecules, single atoms, diffraction, optimisation): "$$" starts a
// heading, "$>" a parameter's item.
#include "extraparams.h"

#include <iterator>

namespace {

// Adjacent literals join into one text per entry, with no line breaks, so a piece's closing
// separator is what keeps two items apart; the last piece of each text has none. The separator is
// "|" except in entry 1110, which uses ";" because one of its items contains bars itself: cut at
// "|", "$>Reduce influence of |F(hkl)| differences, if |F(hkl)| > 0" would fall into five pieces.
// A new text must likewise use a separator that does not occur in its items, and keep the order of
// headings and items, since position alone ties an item to its heading.
const StringResource Strings[] = {
    {985,
     "$$Flexibility|"
     "$>Use flexible molecules|"
     "$>Flexibility parameter|"
     "$>Weighting factor for molecule distortion energy|"
     "$$Maximum shift of molecules [\xC5"
     "]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)|"
     "$$Maximum rotation of molecules [deg]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)"},
    {991,
     "$$More parameters|"
     "$>Max. rotation of molecule part [deg] around rotatable bond|"
     "$>Max. shift of molecules [\xC5"
     "] during intermediate local optimizations|"
     "$>Max. rotation of molecules [deg] during intermediate local optimizations|"
     "$>Max. rotation of molecule part [deg] around rotatable bond during intermed. loc. opt.|"
     "$$Local optimization (\"refinement\")|"
     "$>Max. shift of mol. [\xC5"
     "] during first part of local opt.|"
     "$>Max. shift of mol. [\xC5"
     "] during second part of local opt.|"
     "$>Max. rot. of mol. [deg] during first part of local opt.|"
     "$>Max. rot. of mol. [deg] during second part of local opt.|"
     "$>Max. rot. of mol part [deg] during first part of local opt.|"
     "$>Max. rot. of mol. part [deg] during second part of local opt."},
    {1158,
     "$$Position|"
     "$>Allow molecule atoms to be placed on special positions"},
    {992,
     "$$Maximum shift lengths of atoms [\xC5"
     "]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)|"
     "$$Local optimization (\"refinement\")|"
     "$>Max. shift of atoms [\xC5"
     "] during first part of local opt. (\"refinement\")|"
     "$>Max. shift of atoms [\xC5"
     "] during second part of local opt. (\"refinement\")"},
    {993,
     "$$Smooth intensity differences|"
     "$>Smoothing of R-factor hypersurface|"
     "$>Exponent coefficient of R-factor smoothing function|"
     "$$Temperature factor|"
     "$>Overall temperature factor B0|"
     "$$Check of peak positions|"
     "$>Check agreement of exp. and calc. peak positions in order to verify unit cell parameters|"
     "$>Maximum average deviation of peak positions|"
     "$$R-factor calculation|"
     "$>Use profile instead of peaks in order to avoid problems in peak assignment|"
     "$>Profile step size in profile calculation|"
     "$>Full width at half maximum (FWHM)|"
     "$>Increase R-factor contribution of peaks at large 2theta values|"
     "$>Angle above which intensity difference contribution is increased|"
     "$>Max. weighting factor for high-angle contributions"},
    {1110,
     "$$Merge reflections;"
     "$>Use average for Friedel reflections;"
     "$>Use average for symmetry equivalent reflections;"
     "$>Reduce influence of |F(hkl)| differences, if |F(hkl)| > 0;"
     "$$Geometry;"
     "$>Use precession geometry;"
     "$>Precession angle alpha"},
    {994,
     "$$Automatic determination of starting Monte-Carlo temperature|"
     "$>Automatically determine starting \"temperature\" fo simulated annealing|"
     "$>Minimum percentage of accepted changes for start of simulated annealing|"
     "$>Maximum search \"temperature\" before start of simulated annealing|"
     "$$Intermediate local optimizations (\"quenches\")|"
     "$>Perform short local optimization after extensive modifications|"
     "$>Minimum number of intermediate quench steps|"
     "$$Simulated annealing \"temperature\" for refinement|"
     "$>Control parameter \"temperature\" for first part of local optimization (\"refinement\")|"
     "$>Control parameter \"temperature\" for second part of local optimization (\"refinement\")"},
    {995,
     "$$Calculation of Monte-Carlo steps per temperature step|"
     "$>Minimum number of Monte-Carlo steps per T-step in initialization phase|"
     "$>Minimum number of Monte-Carlo steps per T-step in first optimization phase (phase 1)|"
     "$>Minimum number of Monte-Carlo steps per T-step in second optimization phase (phase 2)|"
     "$>Minimum number of Monte-Carlo steps per T-step in third optimization phase (phase 3)|"
     "$$Simulated annealing|"
     "$>Initial control parameter value \"temperature\" for simulated annealing|"
     "$>Reduction factor for control parameter|"
     "$>Simulated annealing stops when t reaches t-limit|"
     "$>Equilibration steps per degree-of-freedom in initialization phase"},
};

}  // namespace

// The span refers to the table itself and copies nothing; it stays valid for the whole run because
// the table has static storage. The entries come in the order of the table, which does not follow
// their numbers: 1158 stands between 991 and 992, and 1110 between 993 and 994. A search for a
// number therefore has to go through the entries one by one, as a binary search would miss some.
// The byte C5 in the texts is the angstrom sign in Windows-1252, not UTF-8, so display code must
// treat them as single-byte text.
std::span<const StringResource> GetExtraParamsDescriptionStrings()
{
    // The length comes from the array itself, so an entry added to or removed from the table needs
    // no change here. It counts entries, not parameters: the text of 1158 holds one heading and
    // one item, that of 985 three headings and eleven items, and both count as one.
    return std::span<const StringResource>(Strings, std::size(Strings));
}
