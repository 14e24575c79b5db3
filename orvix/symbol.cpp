// Symbols to codes. Hermann-Mauguin symbols are compared in a compact form that ignores
// blanks, subscript underscores, the case of letters and the side of the digit a '-' is
// written on; Hall symbols, where blanks matter, only have their blanks tidied. A text that may be
// either ("P 4 2" is the Hall symbol of P 4 2 2 and, without its blank, P 42) is read as the tag it
// came from says; a free text with blanks that is a Hall symbol is one unless its blanks also fit a
// Hermann-Mauguin symbol, in which a blank between two digits never splits a screw axis. Old PDB
// entries name a rhombohedral group on hexagonal axes with the lattice letter H ("H 3", "H -3
// 2/m"). A symbol that fits several settings (a short monoclinic symbol, a group with two origins
// or two axes systems) is settled by the caller's preferences and then by the default code. The
// older names of groups with a double glide plane are understood too.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "orvix.h"
#include "setting.h"

namespace orvix {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string CompactSymbol(const std::string& text) {
  std::string compact;
  for (std::string word : Words(text)) {
    std::size_t n = word.size();
    if (n >= 2 && word[n - 1] == '-' && std::isdigit(static_cast<unsigned char>(word[n - 2])))
      word = "-" + word.substr(0, n - 1);  // "4-" is how some files write "-4"
    for (char c : word)
      if (c != '_') compact += c;
  }
  return Upper(compact);
}

// The compact form that keeps a blank between two digits, which separates two axes: "P 4 2"
// is no P 42.
std::string AxesKey(const std::string& text) {
  std::string key;
  for (const std::string& word : Words(text)) {
    std::string compact = CompactSymbol(word);
    if (!key.empty() && !compact.empty() && std::isdigit(static_cast<unsigned char>(key.back())) &&
        std::isdigit(static_cast<unsigned char>(compact.front())))
      key += ' ';
    key += compact;
  }
  return key;
}

std::string HallKey(const std::string& text) {
  std::string key;
  for (const std::string& word : Words(text)) key += (key.empty() ? "" : " ") + word;
  return Upper(key);
}

struct SettingKeys {
  std::string shortKey, fullKey, extendedKey, hallKey, fullAxesKey, extendedAxesKey;
  std::vector<std::string> glideKeys;
};

// Older files name a double glide plane 'e' by one of its two glides: Cmce is also Cmca and
// Cmcb. In a short orthorhombic symbol the position of the letter gives the plane's normal,
// and the glides run along the other two axes.
std::vector<std::string> GlideKeys(const std::string& shortKey) {
  std::vector<std::string> keys;
  if (shortKey.size() != 4) return keys;
  for (int normal = 0; normal < 3; ++normal) {
    if (shortKey[1 + normal] != 'E') continue;
    for (int axis = 0; axis < 3; ++axis) {
      if (axis == normal) continue;
      std::string key = shortKey;
      key[1 + normal] = "ABC"[axis];
      keys.push_back(key);
    }
  }
  return keys;
}

const std::vector<SettingKeys>& Keys() {
  static const std::vector<SettingKeys> keys = [] {
    std::vector<SettingKeys> all;
    for (int i = 0; i < kSettingCount; ++i) {
      const Setting& s = kSettings[i];
      std::string extended = s.extendedSymbol;
      std::string shortKey = CompactSymbol(s.shortSymbol);
      std::vector<std::string> glideKeys;
      if (s.crystalSystem == 3) glideKeys = GlideKeys(shortKey);
      const std::string extendedBody = extended.substr(0, extended.find(':'));
      all.push_back({shortKey, CompactSymbol(s.fullSymbol), CompactSymbol(extendedBody),
                     HallKey(s.hall), AxesKey(s.fullSymbol), AxesKey(extendedBody), glideKeys});
    }
    return all;
  }();
  return keys;
}

struct Preferences {
  int uniqueAxis = 0;     // 1 a, 2 b, 3 c, 0 none
  int originChoice = -1;  // 1 or 2, else none
  int centro = -1;        // 1 origin on a centre, 0 not, else unknown
};

// Settings that fit better rank higher: the origin asked for, then the centre of inversion
// asked for, then the unique axis (b when none is asked for), then the default setting.
int Rank(const Setting& s, const Preferences& p) {
  int axis = p.uniqueAxis >= 1 && p.uniqueAxis <= 3 ? p.uniqueAxis : 2;
  bool origin = p.originChoice >= 1 && p.originChoice <= 9 && s.choice[0] == '0' + p.originChoice;
  bool centre = (p.centro == 0 || p.centro == 1) && s.originOnCentre == p.centro;
  bool unique = s.uniqueAxis == "abc"[axis - 1];
  bool standard = s.code == OrvixCodeFromNumber(s.number);
  return 8 * origin + 4 * centre + 2 * unique + standard;
}

// How a text is read: as a file's Hermann-Mauguin tag says (a Hall symbol where none fits), as a
// file's Hall tag says, or as a free text.
enum class Reading { kHermannMauguin, kHall, kFree };

int Resolve(const std::string& text, const Preferences& p, Reading reading) {
  std::size_t colon = text.find(':');
  std::string body = text.substr(0, colon);
  std::string suffix = colon == std::string::npos ? "" : HallKey(text.substr(colon + 1));
  std::string compact = CompactSymbol(body);
  std::string axes = AxesKey(body);
  std::string hall = HallKey(body);
  if (compact.empty()) return 0;
  // No Hall symbol begins with H, so the letter only ever means R on hexagonal axes.
  if (compact[0] == 'H' && (suffix.empty() || suffix == "H")) {
    compact[0] = 'R';
    axes[0] = 'R';
    suffix = "H";
  }

  const std::vector<SettingKeys>& keys = Keys();
  enum Match { kAxes, kHermannMauguin, kOldGlide, kHall };
  std::vector<Match> order = {kHermannMauguin, kOldGlide, kHall};
  if (reading == Reading::kHall) order = {kHall};
  if (reading == Reading::kFree) order = {kAxes, kHall, kHermannMauguin, kOldGlide};
  for (Match by : order) {
    const Setting* best = nullptr;
    int bestRank = -1;
    for (int i = 0; i < kSettingCount; ++i) {
      const SettingKeys& k = keys[i];
      bool match = false;
      if (by == kAxes)
        match = k.shortKey == axes || k.fullAxesKey == axes || k.extendedAxesKey == axes;
      else if (by == kHermannMauguin)
        match = k.shortKey == compact || k.fullKey == compact || k.extendedKey == compact;
      else if (by == kOldGlide)
        match = std::find(k.glideKeys.begin(), k.glideKeys.end(), compact) != k.glideKeys.end();
      else
        match = k.hallKey == hall;
      if (!match || (!suffix.empty() && Upper(kSettings[i].choice) != suffix)) continue;
      int rank = Rank(kSettings[i], p);
      if (rank > bestRank) {
        best = &kSettings[i];
        bestRank = rank;
      }
    }
    if (best) return best->code;
  }
  return 0;
}

// Files append the origin choice in words ("ORIGIN CHOICE 2", "O.C. 2", "OC2", "O2") or in
// brackets; the symbol is what comes before.
std::string WithoutOriginRemark(const std::string& text) {
  std::vector<std::string> words = Words(text.substr(0, text.find('(')));
  std::string symbol;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string w = Upper(words[i]);
    bool remark = w.rfind("ORIGIN", 0) == 0 || w.rfind("O.C.", 0) == 0 || w.rfind("OC", 0) == 0 ||
                  (w.size() == 2 && w[0] == 'O' && std::isdigit(static_cast<unsigned char>(w[1])));
    if (i > 0 && remark) break;
    symbol += (symbol.empty() ? "" : " ") + words[i];
  }
  return symbol;
}

}  // namespace
}  // namespace orvix

extern "C" int OrvixCodeFromSymbol(const char* symbol, int hint) {
  if (!symbol) return 0;
  orvix::Preferences p;
  p.uniqueAxis = hint;
  return orvix::Resolve(symbol, p, orvix::Reading::kFree);
}

extern "C" int OrvixCodeFromHallSymbol(const char* symbol) {
  if (!symbol) return 0;
  return orvix::Resolve(symbol, orvix::Preferences(), orvix::Reading::kHall);
}

extern "C" int OrvixCodeFromSymbolEx(const char* symbol, int uniqueAxis, int centro,
                                     int originChoice) {
  if (!symbol) return 0;
  orvix::Preferences p;
  p.uniqueAxis = uniqueAxis;
  p.centro = centro;
  p.originChoice = originChoice;
  return orvix::Resolve(orvix::WithoutOriginRemark(symbol), p, orvix::Reading::kHermannMauguin);
}
