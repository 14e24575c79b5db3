// A protein entry opened as the program opens another program's file: converted into the
// program's container, opened by the document and built by its automatic build.
#include "bondedsites.h"
#include "documentfixture.h"

#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace documenttest;

namespace {

namespace fs = std::filesystem;

class ProteinEntryTest : public DocumentTest {
protected:
    // The fixture's lines, those of atoms of the left-out alternate locations removed.
    std::vector<std::string> Lines(const std::string& leftOut) const
    {
        std::ifstream in(TestData("altlocs.pdb"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!(line.starts_with("ATOM") && leftOut.find(line[16]) != std::string::npos))
                lines.push_back(line);
        return lines;
    }
    // The document opened from those lines and built, as the program opens an entry.
    CPelorinDoc* Open(const std::vector<std::string>& lines, const char* name)
    {
        const std::string source = Path(name);
        std::ofstream out(source);
        for (const std::string& line : lines)
            out << line << '\n';
        out.close();
        return OpenConverted(source, FormatPdb, source + ".container");
    }
};

// Glu 101 of the fixture stands in two alternate locations beside atoms of none: every site keeps
// its location, no bond joins location A to location B, and the entry has exactly the bonds of
// its A form and of its B form, those of the atoms of no location counted once.
TEST_F(ProteinEntryTest, AlternateLocationsAreNotBondedToEachOther)
{
    const std::vector<std::string> lines = Lines("");
    CPelorinDoc* doc = Open(lines, "both.pdb");
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    std::vector<char> location;
    for (const std::string& line : lines)
        if (line.starts_with("ATOM") || line.starts_with("HETATM"))
            location.push_back(line[16]);
    ASSERT_EQ(int(location.size()), s.parms.sites.GetSize());
    for (size_t i = 0; i < location.size(); ++i)
        EXPECT_EQ(std::string(location[i] == ' ' ? "" : std::string(1, location[i])),
                  s.parms.sites[INT_PTR(i)].disorderGroup)
            << i;
    const std::set<std::pair<int, int>> bonded = BondedSites(s);
    for (const auto& [p, q] : bonded)
        EXPECT_FALSE(location[size_t(p)] != ' ' && location[size_t(q)] != ' ' &&
                     location[size_t(p)] != location[size_t(q)])
            << p << " " << q;

    const auto count = [&](const char* leftOut, const char* name) {
        CPelorinDoc* part = Open(Lines(leftOut), name);
        return part != nullptr ? int(BondedSites(part->m_structure).size()) : -1;
    };
    const int formA = count("B", "a.pdb"), formB = count("A", "b.pdb"), common = count("AB", "none.pdb");
    ASSERT_GT(common, 0);
    EXPECT_GT(formA, common);
    EXPECT_GT(formB, common);
    EXPECT_EQ(formA + formB - common, int(bonded.size()));
}

// CONECT records name each bond from both of its atoms, and bonds the distance rule makes anyway:
// every pair they name is bonded, once, even the last, 3.5 Å apart, and each pair is one rule.
TEST_F(ProteinEntryTest, BondsOfConectRecordsAreMadeOnce)
{
    const std::vector<std::string> lines = Lines("");
    std::set<std::pair<int, int>> named;
    for (const std::string& line : lines) {
        if (!line.starts_with("CONECT"))
            continue;
        const int serial = std::stoi(line.substr(6, 5));
        for (size_t column = 11; column + 5 <= std::min<size_t>(line.size(), 31); column += 5) {
            const std::string field = line.substr(column, 5);
            if (field.find_first_not_of(' ') != std::string::npos)
                named.insert({std::min(serial, std::stoi(field)) - 1, std::max(serial, std::stoi(field)) - 1});
        }
    }
    ASSERT_TRUE(named.count({1, 9}));
    CPelorinDoc* doc = Open(lines, "conect.pdb");
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    EXPECT_EQ(int(named.size()), s.conns.conns.GetSize());
    const std::set<std::pair<int, int>> bonded = BondedSites(s);
    for (const auto& pair : named)
        EXPECT_TRUE(bonded.count(pair)) << pair.first << " " << pair.second;
    int bonds = 0;
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b)
        bonds += s.bonds.bonds[b].IsHidden() ? 0 : 1;
    EXPECT_EQ(int(bonded.size()), bonds);
}

}  // namespace
