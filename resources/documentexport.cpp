// Saving and exporting a document: the question before a rendered picture goes into a metafile,
// and the texts of inserting diffraction data into a document and of writing them out.
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {583,
     "You are actually using rendered representation for the structure picture,\nwhich cannot be saved in Windows "
     "Metafile format!\nUse standard representation for metafile instead?"},
    {747,
     "2Theta [deg.] vs. Intensity (*.dif)|*.dif|d-spacing [\xC5] vs. Intensity (*.dif)|*.dif|h k l F^2 [...] "
     "(*.hkl)|*.hkl|h k l F-absolute [...] (*.hkl)|*.hkl|h k l Intensity (*.hkl)|*.hkl|CIF _refln_xxx "
     "(*.cif)|*.cif|Stoe PKS (*.PKS)|*.PKS|Philips ASCII peaks (*.udi)|*.udi|Philips X'Pert Plus (*.idf)|*.idf|All "
     "files (*.*)|*.*||"},
    {949, "Insert Diffraction Data"},
    {970,
     "Please note:\nAt least one block intensity has been encountered in the peak list.\nThe corresponding 2theta "
     "ranges will be replaced by mean values of 2theta when exporting:\n"},
    {971, "Cannot export diffraction data to file\n%1\n(Unable to create file.)"},
};

}  // namespace

std::span<const StringResource> DocumentExportStrings()
{
    return Strings;
}

}  // namespace resources
