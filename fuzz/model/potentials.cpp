// Fuzzes the program's potential table: the input as the potential file beside the program, read
// at start-up into the resources' pairs over the built-in ones, and each of its lines as the
// profile's form of one pair's parameters.
#include "model/potentials.h"
#include "model/resources.h"
#include "fuzz/inputlines.h"

#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The resources read the profile besides the file: an empty one of the target's own
// ($PELORIN_PROFILE, which scripts/fuzz points into the target's folder).
CWinApp& Application()
{
    static CWinApp app{"Pelorin"};
    static const bool keyed = [] {
        if (!std::getenv("PELORIN_PROFILE"))
            setenv("PELORIN_PROFILE", ("/tmp/potentials-fuzz-" + std::to_string(getpid()) + ".ini").c_str(), 1);
        app.SetRegistryKey("Ostrand");
        return true;
    }();
    (void)keyed;
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Application();
    char path[] = "/tmp/potentials-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    HeadlessPrompt().Clear();
    if (written) {
        CResources resources;
        resources.Load(path);
    }
    std::remove(path);

    CStringArray lines;
    SplitInputLines(data, size, lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CDiff42AtomTypePair pair;
        if (ParsePotentialParameterValue(lines[i].GetString(), pair))
            FormatPotentialParameterValue(pair);
    }
    return 0;
}
