// Fuzzes the program's potential table: the input as the potential file beside the program, read
// at start-up into the resources' pairs over the built-in ones, and each of its lines as the
// profile's form of one pair's parameters.
#include "model/potentials.h"
#include "model/resources.h"
#include "fuzz/inputfile.h"
#include "fuzz/inputlines.h"
#include "fuzz/model/fuzzapplication.h"

#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzApplication("potentials-fuzz");
    HeadlessPrompt().Clear();
    if (const InputFile file(data, size, "potentials-fuzz"); file.Path()) {
        CResources resources;
        resources.Load(file.Path());
    }

    CStringArray lines;
    SplitInputLines(data, size, lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CDiff42AtomTypePair pair;
        if (ParsePotentialParameterValue(lines[i].GetString(), pair))
            FormatPotentialParameterValue(pair);
    }
    return 0;
}
