// Writes the document file of rock salt, one unit cell filled, for the on-screen check, as the
// program's window leaves it once its diagram is drawn: the pattern's 2Theta range calculated and,
// without observed peaks, no R-factor; so that saving it unchanged writes the same bytes.
//   writesalt <file>
#include "document/tests/rocksalt.h"
#include "model/powderpattern.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: writesalt <file>\n");
        return 2;
    }
    CStructure s;
    rocksalt::Define(s, 1.0f);
    RecalculatePowderPattern(s);
    s.powder.rFactor = -999.0f;
    rocksalt::WriteStructureDocument(argv[1], s);
    return 0;
}
