// Writes the settings table of orvix (a C++ source file) from the space-group database of the
// installed spglib: symbols and operators through its public calls, Wyckoff positions through
// three functions the library exports without declaring them. Any surprise in the database
// stops the build rather than producing a silently wrong table.
#include <spglib.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
void ssmdb_get_wyckoff_indices(int indices[2], int hall_number);
int ssmdb_get_coordinate(int rot[3][3], double trans[3], int index);
void ssmdb_get_site_symmetry_symbol(char symbol[7], int index);
}

namespace {

constexpr int kHallCount = 530;
constexpr int kDenominator = 24;
constexpr int kMaxOperators = 48;
constexpr int kMaxWyckoff = 27;

using Rotation = std::array<int, 9>;
using Translation = std::array<int, 3>;  // in 24ths

struct Op {
  Rotation r;
  Translation t;
};

[[noreturn]] void Fail(int hall, const std::string& what) {
  std::fprintf(stderr, "generate_settings: Hall number %d: %s\n", hall, what.c_str());
  std::exit(1);
}

int ToTwentyFourths(double value, int hall) {
  double scaled = value * kDenominator;
  double rounded = std::round(scaled);
  if (std::fabs(scaled - rounded) > 1e-6) Fail(hall, "translation is not a multiple of 1/24");
  return static_cast<int>(rounded);
}

int Modulo(int value) { return ((value % kDenominator) + kDenominator) % kDenominator; }

Rotation Negated(const Rotation& r) {
  Rotation n;
  for (int i = 0; i < 9; ++i) n[i] = -r[i];
  return n;
}

const Rotation kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::string WithoutUnderscores(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '_') out += c;
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

int LatticeType(const std::string& hall, int h) {
  char letter = hall[0] == '-' ? hall[1] : hall[0];
  switch (letter) {
    case 'P':
      return 1;
    case 'F':
      return 2;
    case 'A':
      return 3;
    case 'B':
      return 4;
    case 'C':
      return 5;
    case 'I':
      return 6;
    case 'R':
      return 7;
  }
  Fail(h, "unknown lattice letter");
}

int CrystalSystem(int number, const std::string& choice) {
  if (number <= 2) return 1;
  if (number <= 15) return 2;
  if (number <= 74) return 3;
  if (number <= 142) return 4;
  if (number <= 194) return choice == "R" ? 5 : 6;
  return 7;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string List(const int* values, int count) {
  std::string out = "{";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "}";
}

struct Setting {
  int code = 0;
  int number = 0;
  std::string hall, shortSymbol, fullSymbol, extendedSymbol, schoenflies, pointGroup, laueGroup,
      choice;
  int latticeType = 0, crystalSystem = 0, originOnCentre = 0, cellChoice = 0;
  char uniqueAxis = 0;
  std::vector<Op> operators;
  std::vector<std::string> wyckoff;  // rendered entries
};

// Coset representatives of the lattice translations, in the database's order; a
// centrosymmetric setting lists its proper rotations first and then, in the same order, the
// products with the inversion, so its first half is the non-inverted half.
std::vector<Op> CosetRepresentatives(const std::vector<Op>& all, int h) {
  std::vector<Op> reps;
  for (const Op& op : all) {
    bool seen = false;
    for (const Op& rep : reps) seen = seen || rep.r == op.r;
    if (!seen) reps.push_back(op);
  }
  if (reps.empty() || reps[0].r != kIdentity) Fail(h, "identity is not the first operator");
  auto find = [&](const Rotation& r) -> const Op* {
    for (const Op& rep : reps)
      if (rep.r == r) return &rep;
    return nullptr;
  };
  if (!find(Negated(kIdentity))) return reps;
  std::vector<Op> ordered;
  for (const Op& rep : reps) {
    int det = rep.r[0] * (rep.r[4] * rep.r[8] - rep.r[5] * rep.r[7]) -
              rep.r[1] * (rep.r[3] * rep.r[8] - rep.r[5] * rep.r[6]) +
              rep.r[2] * (rep.r[3] * rep.r[7] - rep.r[4] * rep.r[6]);
    if (det > 0) ordered.push_back(rep);
  }
  size_t half = ordered.size();
  for (size_t i = 0; i < half; ++i) ordered.push_back(*find(Negated(ordered[i].r)));
  if (ordered.size() != reps.size()) Fail(h, "centrosymmetric halves do not pair up");
  return ordered;
}

Setting Describe(int h, int settingIndex, std::vector<std::vector<Translation>>& centrings) {
  SpglibSpacegroupType type = spg_get_spacegroup_type(h);
  Setting s;
  s.number = type.number;
  s.code = 100 * type.number + settingIndex;
  s.hall = type.hall_symbol;
  s.choice = type.choice;
  s.schoenflies = type.schoenflies;
  s.pointGroup = type.pointgroup_international;
  s.fullSymbol = WithoutUnderscores(type.international_full);
  s.latticeType = LatticeType(s.hall, h);
  s.crystalSystem = CrystalSystem(s.number, s.choice);

  std::vector<std::string> fullWords = Words(s.fullSymbol);
  std::string spaced = WithoutUnderscores(type.international);
  spaced = spaced.substr(0, spaced.find(" ="));
  if (s.crystalSystem == 2) {
    // The database keeps the standard short symbol for every monoclinic setting; the
    // setting's own short symbol drops the unit directions of its full symbol.
    s.shortSymbol = fullWords[0];
    for (size_t i = 1; i < fullWords.size(); ++i)
      if (fullWords[i] != "1") s.shortSymbol += fullWords[i];
    s.extendedSymbol = s.fullSymbol;
    std::string axis = s.choice[0] == '-' ? s.choice.substr(1) : s.choice;
    s.uniqueAxis = axis[0];
    if (axis.size() > 1) s.cellChoice = axis[1] - '0';
  } else {
    s.shortSymbol = WithoutUnderscores(type.international_short);
    s.extendedSymbol = s.choice.empty() ? spaced : spaced + " :" + s.choice;
  }

  static int rotations[192][3][3];
  static double translations[192][3];
  int count = spg_get_symmetry_from_database(rotations, translations, h);
  std::vector<Op> all(count);
  std::vector<Translation> centring;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < 9; ++j) all[i].r[j] = rotations[i][j / 3][j % 3];
    for (int j = 0; j < 3; ++j) all[i].t[j] = Modulo(ToTwentyFourths(translations[i][j], h));
    if (all[i].r == kIdentity) centring.push_back(all[i].t);
  }
  if (centrings[s.latticeType].empty()) centrings[s.latticeType] = centring;
  if (centrings[s.latticeType] != centring) Fail(h, "centring differs within a lattice type");
  s.operators = CosetRepresentatives(all, h);
  if (s.operators.size() * centring.size() != all.size()) Fail(h, "operators are not cosets");
  if (s.operators.size() > kMaxOperators) Fail(h, "more than 48 operators");

  for (const Op& op : s.operators) {
    if (op.r != Negated(kIdentity)) continue;
    for (const Translation& c : centring) s.originOnCentre |= op.t == c;
  }

  // The Laue group is the point group of the rotations together with their inverses.
  std::vector<int> laue;
  for (const Op& op : s.operators)
    for (int sign : {1, -1})
      for (int v : op.r) laue.push_back(sign * v);
  char laueSymbol[6] = {};
  int transform[3][3];
  if (spg_get_pointgroup(laueSymbol, transform, reinterpret_cast<int(*)[3][3]>(laue.data()),
                         static_cast<int>(laue.size() / 9)) == 0)
    Fail(h, "no Laue group");
  s.laueGroup = laueSymbol;

  int indices[2];
  ssmdb_get_wyckoff_indices(indices, h);
  if (indices[1] < 1 || indices[1] > kMaxWyckoff) Fail(h, "Wyckoff count outside 1..27");
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz@";
  for (int j = 0; j < indices[1]; ++j) {
    int rot[3][3];
    double trans[3];
    int multiplicity = ssmdb_get_coordinate(rot, trans, indices[0] + j);
    char site[7] = {};
    ssmdb_get_site_symmetry_symbol(site, indices[0] + j);
    int flat[9], shift[3];
    for (int k = 0; k < 9; ++k) flat[k] = rot[k / 3][k % 3];
    for (int k = 0; k < 3; ++k) shift[k] = ToTwentyFourths(trans[k], h);
    std::string text(site, strnlen(site, sizeof site));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    s.wyckoff.push_back("{" + std::to_string(multiplicity) + ",'" + kLetters[indices[1] - 1 - j] +
                        "'," + Quoted(text) + "," + List(flat, 9) + "," + List(shift, 3) + "}");
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_settings OUTPUT.cpp\n");
    return 2;
  }
  std::vector<std::vector<Translation>> centrings(9);
  std::vector<Setting> settings;
  int previousNumber = 0, settingIndex = 0;
  for (int h = 1; h <= kHallCount; ++h) {
    int number = spg_get_spacegroup_type(h).number;
    settingIndex = number == previousNumber ? settingIndex + 1 : 0;
    previousNumber = number;
    settings.push_back(Describe(h, settingIndex, centrings));
  }
  // Spglib has no reverse setting; its centring is the obverse one turned by 180 degrees
  // about c.
  for (const Translation& t : centrings[7])
    centrings[8].push_back({Modulo(-t[0]), Modulo(-t[1]), t[2]});

  std::ostringstream out;
  out << "// Generated by orvix/gen/generate_settings from spglib's database. Do not edit.\n"
      << "#include \"setting.h\"\n\nnamespace orvix {\n\nconst Operator kOperators[] = {\n";
  for (const Setting& s : settings)
    for (const Op& op : s.operators)
      out << "    {" << List(op.r.data(), 9) << "," << List(op.t.data(), 3) << "},\n";
  out << "};\n\nconst WyckoffPosition kWyckoffPositions[] = {\n";
  for (const Setting& s : settings)
    for (const std::string& w : s.wyckoff) out << "    " << w << ",\n";
  out << "};\n\nconst Setting kSettings[] = {\n";
  int firstOperator = 0, firstWyckoff = 0;
  for (const Setting& s : settings) {
    out << "    {" << s.code << "," << s.number << "," << Quoted(s.hall) << ","
        << Quoted(s.shortSymbol) << "," << Quoted(s.fullSymbol) << "," << Quoted(s.extendedSymbol)
        << "," << Quoted(s.schoenflies) << "," << Quoted(s.pointGroup) << "," << Quoted(s.laueGroup)
        << "," << Quoted(s.choice) << "," << s.latticeType << "," << s.crystalSystem << ","
        << s.originOnCentre << ","
        << (s.uniqueAxis ? std::string("'") + s.uniqueAxis + "'" : std::string("0")) << ","
        << s.cellChoice << "," << firstOperator << "," << s.operators.size() << "," << firstWyckoff
        << "," << s.wyckoff.size() << "},\n";
    firstOperator += static_cast<int>(s.operators.size());
    firstWyckoff += static_cast<int>(s.wyckoff.size());
  }
  out << "};\n\nconst int kSettingCount = " << settings.size() << ";\n\n"
      << "const LatticeCentring kCentrings[9] = {\n";
  for (const std::vector<Translation>& c : centrings) {
    out << "    {" << c.size() << ",{";
    for (const Translation& t : c) out << List(t.data(), 3) << ",";
    out << "}},\n";
  }
  out << "};\n\n}  // namespace orvix\n";

  std::ofstream file(argv[1]);
  file << out.str();
  return file ? 0 : 1;
}
