/*
 * Turns the outcome of a conversion into text for the user in two steps: a result code or a caught
 * exception is first mapped to a message id, and the id is then looked up in a constant table. The
 * texts come back as templates with their placeholders unfilled.
 */
#include "convertstrings.h"

#include "convert.h"

#include "platform/core/exceptions.h"

#include <new>

namespace {

struct Entry {
    UINT id;
    const char* text;
};

// Two placeholder styles are mixed: %1 stands for one inserted string, while %s and %d are printf
// arguments whose order and types must match the caller's. Ids have gaps (there is no 4), so they
// cannot serve as array indexes.
constexpr Entry Strings[] = {
    {1, "Cannot open source file %1 for conversion!"},
    {2, "Cannot convert %1.\rInput format not supported!"},
    {3, "Cannot convert %1.\rOutput format not supported!"},
    {5, "Cannot convert %1.\rRead error!"},
    {6, "Cannot convert %1.\rWrite error!"},
    {7, "Cannot convert %1.\rSyntax error!"},
    {8, "Cannot convert %1.\rUser break!"},
    {9, "Cannot convert %1.\rGeneral error!"},
    {10,
     "CIF syntax error in file\r%s (structure #%d: data_%s):\r\"%s\"\rinstead of CIF data name found.\r"
     "Processing of structure #%d cannot be continued.\n"},
    {11, "_audit_creation_method\t'Created with VEZAVOD.DLL'\n"},
    {12, "Reading data from file:\n%s"},
    {13, "Writing data to file:\n%s"},
    {14, "Cannot convert %1.\rNo structure data found (probably caused by syntax errors)!"},
    {15,
     "The CIF file\r%s (structure #%d: data_%s)\rends inside a loop row or a text field: it seems to be cut "
     "short.\rOnly the complete rows are read."},
    {16,
     "The PDB file\r%s (structure #%d)\rholds %d atom records whose coordinates cannot be read, the first in line "
     "%d: it seems to be cut short or damaged.\rThose atoms are read without a position."},
    {17,
     "The PDB file\r%s (structure #%d)\rends inside line %d without an END record: it seems to be cut short.\r"
     "Only what comes before the cut is read."},
    {18, "Cannot convert %1.\rIt is a macromolecular CIF (mmCIF), a format that is not read!"},
    {19, "Cannot convert %1.\rNot enough memory!"},
    {20, "Cannot convert %1.\rInternal error of the conversion library!"},
    {21, "The SHELX file\r%s\rholds one structure: only the first of the %d structures is written."},
};

}  // namespace

const char* ConvertString(UINT id)
{
    for (const Entry& entry : Strings)
        if (entry.id == id)
            return entry.text;
    // An unknown id such as 4 gives an empty string, never null. The results point to static text
    // and must not be freed.
    return "";
}

UINT ConvertMessageId(int result)
{
    switch (result) {
    case ConvertCannotOpen:
        return 1;
    case ConvertInputNotSupported:
        return 2;
    case ConvertOutputNotSupported:
        return 3;
    case ConvertReadError:
        return 5;
    case ConvertWriteError:
        return 6;
    case ConvertSyntaxError:
        return 7;
    case ConvertNoStructure:
        return 14;
    case ConvertUserBreak:
        return 8;
    // Codes without a text of their own, such as ConvertBadIndex, get the general error. So would
    // 0 or a positive structure count, so call this only for a failure.
    default:
        return 9;
    }
}

UINT ConvertExceptionMessageId(const std::exception& failure)
{
    // The pointer form of dynamic_cast yields null on a mismatch instead of throwing. Types
    // derived from these two count as memory failures as well; a std::length_error, for example,
    // gives 20.
    const bool memory =
        dynamic_cast<const std::bad_alloc*>(&failure) || dynamic_cast<const CMemoryException*>(&failure);
    return memory ? 19 : 20;
}
