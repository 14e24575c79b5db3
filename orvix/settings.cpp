#include "setting.h"

#include "orvix.h"

namespace orvix {

const Setting* FindSetting(int code) {
  // The table is in code order; a binary search keeps the 672-code scans of callers cheap.
  int low = 0, high = kSettingCount - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    if (kSettings[middle].code == code) return &kSettings[middle];
    if (kSettings[middle].code < code)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

const LatticeCentring* FindCentring(int latticeType) {
  if (latticeType < 1 || latticeType > 8) return nullptr;
  return &kCentrings[latticeType];
}

}  // namespace orvix

extern "C" int OrvixCodeFromNumber(int number) {
  if (number < 1 || number > 230) return 0;
  // Two settings sharing the first one's symbol and lattice are two origin choices; the
  // second, with the origin on the centre of inversion, is the default. The seven R groups
  // keep their hexagonal first setting.
  const orvix::Setting* first = orvix::FindSetting(100 * number);
  const orvix::Setting* second = orvix::FindSetting(100 * number + 1);
  if (second && second->choice[0] == '2' && first->choice[0] == '1') return second->code;
  return first->code;
}
