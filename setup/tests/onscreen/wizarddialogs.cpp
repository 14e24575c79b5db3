// The program of the wizard dialogs' on-screen check: shows the Place Atoms dialog (rock salt's
// ions, one of them placed, in F m -3 m) or the molecule placement dialog (a molecule placed
// freely and one fixed at a position), as the environment's WIZARD_DIALOG says ("placeatoms" or
// "molecules"), through the on-screen backend, and tells where it stands once the toolkit has
// placed it (platform/wx/tests/onscreencheckapp.h).
#include "setup/diff42wizcompadvdlg.h"
#include "setup/diff42wizmoladvdlg.h"

#include "resources/programresources.h"

#include "platform/wx/tests/onscreencheckapp.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

CParm Ion(int element, float charge, float count)
{
    CParm ion;
    ion.element = BYTE(element);
    ion.charge = charge;
    ion.occupancy = count;
    return ion;
}

CDiff42Rigid Pair(const char* name, int copies)
{
    CDiff42Rigid molecule;
    molecule.SetName(name);
    molecule.copies = SHORT(copies);
    tagDIFF42RIGIDATOM atom;
    atom.element = 6;
    atom.number = 1;
    molecule.atoms.Add(atom);
    atom.element = 8;
    atom.x = 1.13f;
    molecule.atoms.Add(atom);
    return molecule;
}

class CDialogsApp : public COnScreenCheckApp {
public:
    CDialogsApp() : COnScreenCheckApp("Pelorin wizard dialogs") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        const char* which = std::getenv("WIZARD_DIALOG");
        if (which && std::strcmp(which, "molecules") == 0) {
            auto dialog = std::make_unique<CDiff42WizMolAdvDlg>();
            dialog->m_generalMultiplicity = 4;
            dialog->m_molecules.Add(Pair("CO", 2));
            CDiff42Rigid placed = Pair("carbon monoxide", 1);
            placed.anchorAtom = 1;
            placed.placeFlags = 3;
            placed.position[0] = 0.125f, placed.position[1] = 0.25f, placed.position[2] = 0.5f;
            dialog->m_molecules.Add(placed);
            m_dialog = std::move(dialog);
            if (!m_dialog->Create(IDD_PLACE_MOLECULES, nullptr))
                return FALSE;
        } else {
            auto dialog = std::make_unique<CDiff42WizCompAdvDlg>();
            dialog->m_composition.Add(Ion(11, 1, 1));
            dialog->m_composition.Add(Ion(17, -1, 1));
            dialog->m_formulaUnits = 4;
            dialog->m_spaceGroupCode = 22500;
            CParm sodium = Ion(11, 1, 1);
            sodium.SetWyckoffFromText("4a");
            sodium.xyz[0] = sodium.xyz[1] = sodium.xyz[2] = 0;
            sodium.engineFlags = FixWyckoff | FixX | FixY | FixZ;
            dialog->m_placedAtoms.Add(sodium);
            m_dialog = std::move(dialog);
            if (!m_dialog->Create(IDD_PLACE_ATOMS, nullptr))
                return FALSE;
        }
        m_dialog->ShowWindow(SW_SHOW);
        return TRUE;
    }
    CWnd& Checked() override { return *m_dialog; }

private:
    std::unique_ptr<CDialog> m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    CDialogsApp app;
    return RunOnScreen(argc, argv);
}
