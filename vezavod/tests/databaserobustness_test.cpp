// The database exports damaged in every way a download or an editor may damage them: cut at each
// line and inside each line, with LF or CR LF line ends, letters where numbers stand, a zero byte,
// keys without values and counts beyond the lines. Every import ends in a defined result, and
// what was read is written again as CRYSTIN and FDAT (also under the sanitizer build).
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "conversionrun.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace conversionrun;

namespace {

bool DefinedDatabaseResult(int result)
{
    static const std::set<int> codes = {-1, -3, -16, -20, -21, -22, -23};
    return result >= 0 || codes.count(result) != 0;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The seed cut after each line and in the middle of each line, with LF line ends, with every
// digit of a line a letter, and with a zero byte in each line.
std::vector<std::string> DatabaseVariants(const std::string& seed)
{
    std::vector<std::string> variants = {Replaced(seed, "\r\n", "\n"),
                                         Replaced(Replaced(seed, "\r\n", "\n"), "\n", "\r\n")};
    for (size_t start = 0; start < seed.size();) {
        size_t end = seed.find('\n', start);
        end = end == std::string::npos ? seed.size() : end + 1;
        variants.push_back(seed.substr(0, (start + end) / 2));
        variants.push_back(seed.substr(0, end));
        std::string letters = seed;
        for (size_t k = start; k < end; ++k)
            if (letters[k] >= '0' && letters[k] <= '9')
                letters[k] = 'x';
        variants.push_back(letters);
        std::string withZero = seed;
        withZero.insert((start + end) / 2, 1, '\0');
        variants.push_back(withZero);
        start = end;
    }
    return variants;
}

void ExpectDefined(int format, const std::string& content, const std::string& what)
{
    WriteFile("variant", content);
    int imported = 0;
    EXPECT_NO_THROW(imported = Convert(format, FormatContainer, "variant", "variant.vsf")) << what;
    EXPECT_TRUE(DefinedDatabaseResult(imported)) << what << ": " << imported;
    if (imported <= 0)
        return;
    for (int to : {int(FormatCrystin), int(FormatFdat)}) {
        int exported = 0;
        EXPECT_NO_THROW(exported = Convert(FormatContainer, to, "variant.vsf", "variant.out")) << what;
        EXPECT_EQ(exported, imported) << what << " written as " << to;
    }
}

TEST(DatabaseRobustness, DamagedExportsEndInDefinedResults)
{
    TempFolder temp;
    const struct {
        int format;
        const char* fixture;
    } seeds[] = {
        {FormatCrystin, "entries.crystin"}, {FormatFdat, "entries.fdat"}, {FormatCrystmet, "entries.crystmet"},
        {FormatLpf, "entries.lpf"},         {FormatIdf, "entries.idf"},
    };
    for (const auto& seed : seeds) {
        const std::vector<std::string> variants = DatabaseVariants(ReadFile(Fixture(seed.fixture)));
        for (size_t i = 0; i < variants.size(); ++i)
            ExpectDefined(seed.format, variants[i], std::string(seed.fixture) + " variant " + std::to_string(i));
    }
    EXPECT_TRUE(temp.IsEmpty());
}

TEST(DatabaseRobustness, CountsAndKeysBeyondTheText)
{
    TempFolder temp;
    std::string fdatHead = "#BIG     03000000        0  0  0  0  0999  0999  0  0999";
    fdatHead.resize(80, '0');
    fdatHead[58] = '1';
    const struct {
        int format;
        std::string text;
        int result;
    } cases[] = {
        {FormatFdat, fdatHead + "\n", -22},
        {FormatFdat, Replaced(fdatHead, "0999  0999", "0  0  0999") + "\nx\nC1   1 2 3\n", 1},
        {FormatCrystin, " 0000   ABC\n 1200\n 1210\n 1500\n 1510\n  800\n 2400\n", 1},
        {FormatCrystin, " 0000   ABC\n" + std::string(60, '\n') + " 1600", 1},
        {FormatCrystmet, "?1\n#Cell a= b=1 alpha= sys=\n#Jrnl c= y= v= pg=\n#Atom\n\n#Tfac\nQ\n", 1},
        {FormatLpf, "sentry 1\nS12F21\nS12E213\nS12B21 (\n", 1},
        // Numbers no structure holds are the reader's syntax error.
        {FormatLpf, "sentry 1\nS12E213 inf nan 1e39 inf -inf nan\nS12F21 1 A [A] 2 a nan inf 1/0 nan\n", -22},
        {FormatCrystin, " 0000   ABC\n 1200   O   1   nan   nan\n 1210   Unan\n  800   inf\n  810   nan", -22},
        {FormatIdf, "[PHASE]\n[ANZAHLATOME] 999\n[X]\n[CELLA]", 1},
        {FormatIdf, "[PHASE]\n[ANZAHLATOME]\n[NAME]\n]\n[DSFNO] x\n", 1},
    };
    for (const auto& c : cases) {
        WriteFile("case", c.text);
        EXPECT_EQ(Convert(c.format, FormatContainer, "case", "case.vsf"), c.result) << c.text;
        if (c.result > 0) {
            EXPECT_EQ(Convert(FormatContainer, FormatCrystin, "case.vsf", "case.out"), c.result) << c.text;
            EXPECT_EQ(Convert(FormatContainer, FormatFdat, "case.vsf", "case.out"), c.result) << c.text;
        }
    }
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
