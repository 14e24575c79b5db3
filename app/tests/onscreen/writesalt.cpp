// Writes the document file of rock salt, one unit cell filled, for the on-screen check.
//   writesalt <file>
#include "document/tests/rocksalt.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: writesalt <file>\n");
        return 2;
    }
    rocksalt::WriteDocument(argv[1]);
    return 0;
}
