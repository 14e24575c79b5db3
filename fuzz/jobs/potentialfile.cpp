// Fuzzes the potential tables of a job: the input as a potential-parameter file, each of its
// sections read into pairs of the salt example's atom types and written again.

#include "jobs/potentialfile.h"
#include "fuzz/inputfile.h"

#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>

namespace {

CDiff42AtomTypePair Pair(int element1, float charge1, int element2, float charge2)
{
    CDiff42AtomTypePair pair;
    pair.element1 = BYTE(element1);
    pair.charge1 = charge1;
    pair.element2 = BYTE(element2);
    pair.charge2 = charge2;
    return pair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const InputFile file(data, size, "potentialfile-fuzz");
    if (!file.Path())
        return 0;
    HeadlessPrompt().Clear();
    for (int kind : {PotentialRepulsion, PotentialLennardJones, PotentialBuckingham, 3}) {
        // Sn, K, Cl and O as the example's job holds them, charges set and unset.
        CArray<CDiff42AtomTypePair> pairs;
        pairs.Add(Pair(50, 2, 17, -1));
        pairs.Add(Pair(19, 1, 8, -2));
        pairs.Add(Pair(8, -999, 8, -999));
        LoadPotentialParameters(file.Path(), kind, pairs);
        CStringArray lines;
        FormatPotentialParameters(lines, kind, pairs);
    }
    return 0;
}
