// The user's profile as a damaged disk or a hostile hand may leave it, read at start-up into the
// settings and the resources, which then build the atom and bond types of a structure. (Saving is
// left out: each of its hundreds of values rewrites the file, which would take a run seconds.)
#include "model/base/conf.h"
#include "model/resources.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "fuzz/model/fuzzapplication.h"

#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzApplication("settings-fuzz").GetProfileStore().Path();
    // A new file each time, so that the store sees a file other than the one it read last.
    const std::string written = path + ".new";
    std::ofstream(written, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::rename(written.c_str(), path.c_str());
    HeadlessPrompt().Clear();

    theConf.LoadFromProfile();
    theResources.Load("no-such-folder/pot.pdt");
    CStructure structure;
    DefineRockSalt(structure);
    structure.UpdateFromParameters();
    std::remove(path.c_str());
    return 0;
}
