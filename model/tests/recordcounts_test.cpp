// Every list read from a record or an undo snapshot treats a negative element count as a damaged
// stream: the load fails with the archive's error and never reads on as if the list were empty.
#include "model/atoms.h"
#include "model/atomtypes.h"
#include "model/bonds.h"
#include "model/bondtypes.h"
#include "model/conns.h"
#include "model/designs.h"
#include "model/labels.h"
#include "model/usertexts.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace recordbytes;

namespace {

struct CountCase {
    const char* what;
    bool versioned;  // a record payload starts with its version word
    std::function<void(CArchive&)> load;
};

class NegativeCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(NegativeCountTest, RaisesTheArchiveError)
{
    const CountCase& c = GetParam();
    Bytes payload;
    if (c.versioned)
        Put32(payload, 1);
    Put32(payload, -1);
    EXPECT_EQ(LoadFailure(payload, c.load), CArchiveException::genericException) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NegativeCountTest,
    testing::Values(CountCase{"atoms", true, [](CArchive& ar) { CAtoms().Serialize(ar); }},
                    CountCase{"bonds", true, [](CArchive& ar) { CBonds().Serialize(ar); }},
                    CountCase{"connectivity rules", true, [](CArchive& ar) { CConns().Serialize(ar); }},
                    CountCase{"atom designs", true, [](CArchive& ar) { CAtomDesigns().Serialize(ar); }},
                    CountCase{"bond designs", true, [](CArchive& ar) { CBondDesigns().Serialize(ar); }},
                    CountCase{"atom-type options", true,
                              [](CArchive& ar) {
                                  CArray<CAtomType> types;
                                  SerializeAtomTypeOptions(ar, types);
                              }},
                    CountCase{"labels", false, [](CArchive& ar) { CLabels().SerializeBackup(ar); }},
                    CountCase{"user texts", false, [](CArchive& ar) { CUserTexts().SerializeBackup(ar); }},
                    CountCase{"atom types", false, [](CArchive& ar) { CAtomTypes().SerializeBackup(ar); }},
                    CountCase{"bond types", false, [](CArchive& ar) { CBondTypes().SerializeBackup(ar); }}));

}  // namespace
