// The text a CIF source is imported from, made from the source's bytes in memory (in their own
// storage where no global block is merged).
#pragma once

#include <string>
#include <string_view>

// The lines of a CIF source (each to its LF, without a CR before it) as the import reads them.
// Without a "data_global" block each line loses its trailing white space. With one, every line
// loses its leading white space and the lines of the global block follow each data block's line;
// blocks receives the number of data blocks that got them (0 when nothing was merged: then a
// global block with no other block, or no line in it, leaves the lines as they are).
std::string CifWorkingText(std::string source, int& blocks);
