// The list of the structures of a file of 1,000: converted once from a CIF of 1,000 blocks into a
// container, then read into the list (each structure's record loaded and summed up into its
// entry) and sorted by a text column with a click on its heading, as the user sorts it.

#include "document/files/containerreader.h"
#include "document/files/fileloaddlg.h"
#include "model/base/conf.h"
#include "resources/resourceareas.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kStructures = 1000;

// The container of 1,000 structures, made once in the temporary folder.
const std::string& Container()
{
    static const std::string container = [] {
        const auto folder = std::filesystem::temp_directory_path() / "pelorin-fileload-bench";
        std::filesystem::create_directories(folder);
        const std::string cif = (folder / "many.cif").string();
        std::string path = (folder / "many.vsf").string();
        std::ofstream out(cif);
        for (int i = 0; i < kStructures; ++i)
            out << "data_s" << i << "\n_chemical_formula_sum 'Na Cl'\n_chemical_name_common 'salt " << (i * 7919) % 1000
                << "'\n_space_group_IT_number 225\n_cell_length_a " << 5.0 + i * 0.001
                << "\n_cell_length_b 5.64\n_cell_length_c 5.64\n_cell_angle_alpha 90\n_cell_angle_beta 90\n"
                   "_cell_angle_gamma 90\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                   "_atom_site_fract_y\n_atom_site_fract_z\nNa1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5\n\n";
        out.close();
        std::ofstream(path).flush();
        if (convertentry::VezavodFile(FormatCif, FormatContainer, cif.c_str(), path.c_str()) != kStructures)
            std::fprintf(stderr, "the container of %d structures could not be made\n", kStructures);
        return path;
    }();
    return container;
}

void Prepare()
{
    InstallStringTable(resources::DocumentFilesStrings());
    resources::InstallDocumentFilesTables();
    theConf.SetDefaults();
    theConf.FileLoadDlg.Columns[4] = 14;  // the common name, a text column
    theConf.FileLoadDlg.Columns[5] = -1;
    theConf.FileLoadDlg.ColumnWidths[14] = 100;
}

void RunList(const std::function<void(CDialog&)>& script)
{
    CFileLoadDlg dialog;
    dialog.m_source = "many.cif";
    dialog.m_structureCount = kStructures;
    dialog.m_readStructure = ReadContainerInSequence(Container().c_str());
    HeadlessDialogs().Add(IDD_FILE_LOAD, script);
    dialog.DoModal();
}

void ReadTheList(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        RunList([](CDialog&) {});
    state.SetItemsProcessed(state.iterations() * kStructures);
}

void SortByAText(benchmark::State& state)
{
    Prepare();
    RunList([&state](CDialog& d) {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        int x = 2;
        for (int position = 0; position < 4; ++position)
            x += list->GetColumnWidth(position);
        if (list->GetItemCount() != kStructures)
            state.SkipWithError("the list does not hold every structure");
        // Each click sorts the other way round.
        for (auto _ : state)
            SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(x, 5));
    });
    state.SetItemsProcessed(state.iterations() * kStructures);
}

}  // namespace

BENCHMARK(ReadTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByAText)->Unit(benchmark::kMillisecond);
