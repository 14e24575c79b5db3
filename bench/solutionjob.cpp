// The job folder of a structure solution as a user makes it: the document (a job script such as
// examples/salt/salt.inp: cell, space group, composition) read as the program opens it, a peak
// file imported on the wizard's diffraction page through the import wizard with the radiation and
// wavelength given, every other page left at its defaults (the automatic settings among them,
// walked through on the pages rather than skipped to the summary), the seed typed on the
// optimisation page, and Start; the files written as a launch writes them (script, potential, space group,
// molecules, observed peaks). Used by bench/fox-time-to-solution, run by hand. The document names
// its group with spacegroup(group), and the group is the setting of the symbol given. A molecule
// file, when given, is taken on the molecules page with From File, one per asymmetric unit.
//
//   bench_solution_job document.inp "P n m a" peaks.txt xray|neutron wavelength seed folder [molecule]
#include "setup/diff42wizsheet.h"

#include "document/files/diffimportsheet.h"
#include "jobs/files/enginecell.h"
#include "jobs/files/jobinputfiles.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"
#include "jobs/jobnames.h"
#include "model/base/conf.h"
#include "model/base/symmetry.h"
#include "orvix/orvix.h"
#include "model/resources.h"
#include "powder/diffractiondata.h"
#include "resources/programresources.h"

#include "platform/core/file.h"
#include "platform/ui/app.h"
#include "platform/ui/commondialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The molecules page's From File button.

bool ReadLines(const fs::path& path, CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText))
        return false;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    return true;
}

bool WriteLines(const fs::path& path, const CStringArray& lines)
{
    std::ofstream out(path);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out << lines[i].GetString() << "\n";
    out.close();
    return bool(out);
}

// The space-group file of the setting the symbol names, as the program writes it; empty for an
// unknown symbol.
void SpaceGroupLines(const char* symbol, CStringArray& lines)
{
    CSymmetry symmetry;
    symmetry.SetCode(OrvixCodeFromSymbol(symbol, 0));
    if (symmetry.code == 0 || !symmetry.SetSpaceGroup())
        return;
    AppendSymmetryLines(symmetry, lines);
}

bool Enabled(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

// The import wizard walked to Finish, the radiation and wavelength given on its settings page.
void ImportPeaks(const std::string& path, bool neutron, const std::string& wavelength)
{
    HeadlessDialogs().Add([path](CDialog& d) {
        TypeText(d, edt1, path.c_str());
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([neutron, wavelength](CDialog& d) {
        auto& sheet = static_cast<CDiffImportSheet&>(d);
        for (int step = 0; step < 8 && sheet.GetModalResult() == -1; ++step) {
            if (sheet.GetActivePage() == &sheet.m_settings) {
                if (neutron)
                    ClickButton(sheet.m_settings, IDC_DIFF_NEUTRON);
                TypeText(sheet.m_settings, IDC_DIFF_WAVELENGTH, wavelength.c_str());
            }
            ClickButton(d, Enabled(d, ID_WIZFINISH) ? ID_WIZFINISH : ID_WIZNEXT);
        }
    });
}

// The molecule taken from its file on the molecules page and added, one per asymmetric unit.
void AddMolecule(CPropertyPage& page, const std::string& path)
{
    HeadlessDialogs().Add([path](CDialog& d) {
        TypeText(d, edt1, path.c_str());
        ClickButton(d, IDOK);
    });
    ClickButton(page, IDC_MOL_FROM_FILE);
    TypeText(page, IDC_WIZ_COUNT, "1");
    ClickButton(page, IDC_WIZ_ADD);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_solution_job: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8 && argc != 9)
        return Fail(
            "usage: bench_solution_job document.inp symbol peaks.txt xray|neutron wavelength seed folder "
            "[molecule]");
    const fs::path document = fs::absolute(argv[1]);
    const char* symbol = argv[2];
    const std::string peaks = fs::absolute(argv[3]).string();
    const bool neutron = std::string(argv[4]) == "neutron";
    const std::string wavelength = argv[5];
    const std::string seed = argv[6];
    const fs::path folder = argv[7];
    const std::string molecule = argc == 9 ? fs::absolute(argv[8]).string() : std::string();

    CWinApp app("Pelorin");
    resources::InstallProgramResources();
    theResources.InitDefaultAtomTypes();

    CStructure s;
    CStringArray script, spaceGroup, none;
    SpaceGroupLines(symbol, spaceGroup);
    if (spaceGroup.GetSize() == 0)
        return Fail("no such space group");
    if (!ReadLines(document, script))
        return Fail("the document cannot be read");
    if (ReadJobScript(s, script, none, none, none, spaceGroup, document.parent_path().c_str()) & ScriptStoppingBits)
        return Fail("the document does not read");
    s.diff42.energyOnly = 0;

    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_jobName = document.stem().c_str();
    sheet.SetWizardMode();
    bool imported = false;
    HeadlessDialogs().Add([&](CDialog&) {
        for (int step = 0; step < 16 && sheet.GetModalResult() == -1; ++step) {
            CPropertyPage* page = sheet.GetActivePage();
            if (page == &sheet.m_diffractionPage && !imported) {
                ImportPeaks(peaks, neutron, wavelength);
                ClickButton(*page, IDC_DIFF_OPEN);
                imported = true;
            } else if (page == &sheet.m_moleculePage && !molecule.empty() &&
                       sheet.m_moleculePage.m_molecules.GetSize() == 0) {
                AddMolecule(*page, molecule);
            } else if (page == &sheet.m_automaticPage) {
                // The automatic settings kept, shown on the pages that follow.
                ClickButton(*page, IDC_AUTO_MANUAL);
            } else if (page == &sheet.m_optimisationPage) {
                TypeText(*page, IDC_OPT_SEED_FROM, seed.c_str());
                TypeText(*page, IDC_OPT_SEED_TO, seed.c_str());
            }
            ClickButton(sheet, page == &sheet.m_summaryPage ? ID_WIZFINISH : ID_WIZNEXT);
        }
    });
    if (sheet.DoModal() != ID_WIZFINISH || !imported)
        return Fail("the wizard did not reach Start");
    if (!molecule.empty() && sheet.m_moleculePage.m_molecules.GetSize() != 1)
        return Fail("the molecule was not taken");
    if (sheet.m_optimisationPage.m_seedFrom != std::atoi(seed.c_str()))
        return Fail("the seed was not taken");

    sheet.ApplyToStructure(s);
    CDiff42& job = s.diff42;
    job.dataKind = SHORT(IsReflectionFormat(s.powder.dataFormat) ? 1 : 0);
    const std::string name = document.stem().string();
    fs::create_directories(folder);
    CStringArray lines;
    WriteJobScript(s, name.c_str(), lines, JobScriptSolution);
    if (!WriteLines(folder / (name + ".inp"), lines))
        return Fail("the script cannot be written");
    lines.RemoveAll();
    if ((job.potentialKind == 0 || job.potentialKind == 1) && job.FormatPotentialFile(lines) > 0 &&
        !WriteLines(folder / (name + ".pdt"), lines))
        return Fail("the potential file cannot be written");
    if (job.useSpaceGroup > 0) {
        lines.RemoveAll();
        AppendSymmetryLines(s.symmetry, lines);
        if (!WriteLines(folder / (name + ".sdt"), lines))
            return Fail("the space-group file cannot be written");
    }
    CStringArray moleculeNames;
    GetMoleculeFileNames(job.rigidBodies, moleculeNames);
    for (INT_PTR i = 0; i < job.rigidBodies.GetSize(); ++i) {
        CString stem = moleculeNames[i];
        stem.Delete(stem.GetLength() - 4, 4);
        lines.RemoveAll();
        job.rigidBodies[i].FormatMoleculeText(lines, stem);
        if (!WriteLines(folder / moleculeNames[i].GetString(), lines))
            return Fail("a molecule file cannot be written");
    }
    lines.RemoveAll();
    FormatEnginePeakLines(s, lines);
    if (lines.GetSize() == 0 || !WriteLines(folder / (name + ".dif"), lines))
        return Fail("no observed peaks to write");
    std::printf("%s %d peaks\n", (folder / (name + ".inp")).c_str(), int(lines.GetSize()));
    return 0;
}
