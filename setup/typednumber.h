// Numbers the user types into the wizard's fields: the whole text, blanks around it aside, must
// be one finite number, so that a coordinate term such as "0.5+x" stays a free coordinate and a
// count such as "3x" is no count.
#pragma once

// False, value untouched, for an empty text, a text with more than a number, or a value beyond
// 1e6 in size.
bool ReadTypedNumber(const char* text, double& value);
// The same for a whole number.
bool ReadTypedInteger(const char* text, int& value);
