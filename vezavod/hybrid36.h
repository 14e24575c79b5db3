// The hybrid-36 numbers of PDB files: a field of width columns holds its decimal numbers, then
// continues with upper-case base-36 numbers that begin with a letter ("A0000" follows 99999 in
// five columns, "A000" follows 9999 in four), then with lower-case ones.
#pragma once

#include <string>
#include <string_view>

// The text of value (1 and up) right-aligned in width (4 or 5) columns; numbers beyond what the
// field holds wrap round to 1.
std::string Hybrid36(long value, int width);
// The number of a field's text, blanks around it ignored: decimal, or hybrid-36 when it begins
// with a letter; 0 for a text that is neither.
long ReadHybrid36(std::string_view field);
