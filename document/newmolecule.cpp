// A new molecule document built from the rigid-body template or molecule the user chooses.
#include "pelorindoc.h"

#include "document/files/filenewmoldlg.h"
#include "model/resources.h"

namespace {

constexpr const char* NoMolecule = "<none>";
constexpr const char* TemplateSuffix = " (T)";
constexpr const char* MoleculeSuffix = " (M)";
constexpr int SuffixLength = 4;
constexpr int CentringAfterBuild = 1;

}  // namespace

BOOL CPelorinDoc::BuildFromChosenMolecule(BOOL& built)
{
    built = FALSE;
    CFileNewMolDlg dialog;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString choice = dialog.m_strChoice;
    if (choice.IsEmpty() || choice.CompareNoCase(NoMolecule) == 0)
        return TRUE;
    const CString suffix = choice.Right(SuffixLength);
    if (suffix != TemplateSuffix && suffix != MoleculeSuffix)
        return TRUE;
    const CString name = choice.Left(choice.GetLength() - SuffixLength);
    const CDiff42Rigid* body = theResources.FindRigidBody(name, suffix == TemplateSuffix ? 1 : 0);
    // A choice the resources no longer hold starts from nothing, as "<none>" does.
    if (!body)
        return TRUE;
    m_structure.CreateFromMolecule(*body);
    m_structure.AddAllAtoms();
    m_structure.UpdateAfterChange(CentringAfterBuild);
    built = TRUE;
    return TRUE;
}
