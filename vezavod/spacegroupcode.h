// The space-group code a format writer or reader gives a structure that names its group only by
// number or symbol.
#pragma once

#include <string>

class OrvixRecord;

// The code of number 1..230: 100 x number, + 1 for the 24 groups with two origin choices (origin
// choice 2 at the centre of inversion). A number outside 1..230 is taken from the symbol through
// orvix. -1 when neither gives a number 1..230.
int SpaceGroupCodeFromNumber(const char* symbol, int number);

// The symbol a record names its group by: the full Hermann-Mauguin symbol, else the short one,
// else the extended one.
std::string DisplaySymbol(const OrvixRecord& record);
