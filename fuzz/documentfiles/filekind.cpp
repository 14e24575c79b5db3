// Any file the program may be asked to open, under the extensions that change how it is judged:
// the classification must end in a format code or one of its error codes.
#include "document/files/filekind.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Defined(int kind)
{
    return kind == FileKindNotRecognised || kind == FileKindUnreadable || kind == -16 || (kind >= 1 && kind <= 37) ||
           (kind >= 64 && kind <= 76) || (kind >= 80 && kind <= 82) || kind == FormatCifBoth;
}

const std::string& WorkFolder()
{
    static const std::string folder = "/tmp/filekind_fuzz_" + std::to_string(getpid());
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"/input.cif", "/input.sif", "/input.dat"}) {
        const std::string path = WorkFolder() + name;
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        if (!Defined(DetectFileKind(path.c_str())))
            __builtin_trap();
    }
    return 0;
}
