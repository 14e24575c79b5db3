/*
 * Builds the filter string of the open dialog from one table of formats. Each extension becomes a
 * lower-case and an upper-case pattern, collected twice in one pass: for its own format's entry
 * and for the entry that takes all structure files. The order of the table is the order of the
 * entries.
 */
#include "openfilter.h"

#include <initializer_list>
#include <set>
#include <string>

namespace {

struct OpenType {
    const char* name;
    std::initializer_list<const char*> extensions;
};

// An extension two formats share (".mol") is listed under both: the content decides.
const OpenType OpenTypes[] = {
    {"Pelorin", {"pld"}},
    {"Vistrel", {"vsf", "vs1"}},
    {"CIF", {"cif"}},
    {"Protein Data Bank", {"pdb", "ent"}},
    {"SHELX", {"ins", "res"}},
    {"Sybyl MOL2", {"mol2"}},
    {"Sybyl MOL", {"mol"}},
    {"MDL Molfile and SDF", {"mol", "mdl", "sdf", "sd"}},
    {"XYZ", {"xyz"}},
    {"Cerius2 CSSR", {"cssr"}},
    {"CRYSTIN", {"cry"}},
    {"Cambridge CSD FDAT", {"fdat", "csd", "dat"}},
    {"Crystmet", {"crystmet"}},
    {"LPF Flat Format", {"lpf"}},
    {"X'Pert Plus IDF", {"idf"}},
    {"KPlot", {"kpl"}},
    {"Pelorin Molecule", {"pmo"}},
    {"Pelorin Configuration", {"cfg"}},
    {"SIF", {"sif"}},
};

CString Pattern(const char* extension)
{
    CString upper(extension);
    upper.MakeUpper();
    return CString("*.") + extension + ";*." + upper;
}

CString Shown(std::initializer_list<const char*> extensions)
{
    CString shown;
    for (const char* extension : extensions)
        shown += CString(shown.IsEmpty() ? "*." : ";*.") + extension;
    return shown;
}

}  // namespace

CString StructureOpenFilter()
{
    CString all, entries;
    std::set<std::string> taken;
    for (const OpenType& type : OpenTypes) {
        CString patterns;
        for (const char* extension : type.extensions) {
            patterns += (patterns.IsEmpty() ? "" : ";") + Pattern(extension);
            // The set keeps a shared extension from entering the common entry twice: "mol" goes in
            // with the first format that lists it and is passed over at the second, whose own
            // entry still gets it.
            if (taken.insert(extension).second)
                all += (all.IsEmpty() ? "" : ";") + Pattern(extension);
        }
        entries += CString(type.name) + " (" + Shown(type.extensions) + ")|" + patterns + "|";
    }
    return "All structure files|" + all + "|" + entries + "All Files (*)|*||";
}
