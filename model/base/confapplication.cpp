// The application-wide keys: files, windows, start-up, auto-save, undo, user colours, type and
// parameter editing, automatic formatting, the engine, reports, fitting, symmetry search and the
// distance statistics.
#include "confsettings.h"

#include <algorithm>

namespace {

// Load hook for UndoRedo.MaxCount: 0 and negative values are raised to 2, and anything above 100
// is lowered to 100.
int UndoSteps(int value)
{
    return std::clamp(value, 2, 100);
}

// Load hook that caps the count at the array size, so 50 becomes 20. There is no lower limit; zero
// and negative counts pass through and mean that no colour is read.
int CustomColourCount(int value)
{
    return std::min(value, int(CConf::kCustomColors));
}

}  // namespace

// Fills the table through t, whose conf supplies the fields and whose programFolder and
// screenWidth supply the defaults that depend on the machine.
void AddGeneralSettings(SettingsTable& t)
{
    auto& files = t.conf.Files;
    // Uses Add directly because no typed helper exists for this kind. The default is joined
    // without a separator, so programFolder has to end with a backslash.
    t.Add("Files", "WorkingDirectory", SettingKind::WorkingFolder, &files.WorkingDirectory, FieldType::Int)
        .defaultText = t.programFolder + "Samples";
    t.Number("Files", "OpenFormat", files.OpenFormat, 1);
    t.Number("Files", "OpenDiffFormat", files.OpenDiffFormat, 1);
    t.Number("Files", "OpenMolFormat", files.OpenMolFormat, 1);
    t.Number("Files", "OpenPotFormat", files.OpenPotFormat, 1);
    t.Number("Files", "OpenPotRefFormat", files.OpenPotRefFormat, 1);
    t.Number("Files", "SaveReflFormat", files.SaveReflFormat, 1);
    t.Number("Files", "SavePeaksFormat", files.SavePeaksFormat, 1);
    t.Number("Files", "SaveScanFormat", files.SaveScanFormat, 1);
    t.Number("Files", "SaveStructureFormat", files.SaveStructureFormat, 1);
    t.Number("Files", "SaveMolFormat", files.SaveMolFormat, 1);
    t.Number("Files", "SaveGraphicsFormat", files.SaveGraphicsFormat, 1);
    t.Number("Files", "SaveDiffFormat", files.SaveDiffFormat, 1);
    t.Number("Files", "SaveDiagramFormat", files.SaveDiagramFormat, 1);
    t.Float("Files", "BitmapDpi", files.BitmapDpi, 0.0, "%4.2f");

    auto& application = t.conf.Application;
    t.Number("Application", "MaximizeChild", application.MaximizeChild, 1);
    // Multiplying before dividing keeps the integer result close: 1366 gives 8196 / 10 = 819,
    // while 1366 / 10 * 6 would give 816.
    t.Number("Application", "MainPaneWidth", application.MainPaneWidth, t.screenWidth * 6 / 10);
    t.Number("Application", "PaneArrange", application.PaneArrange, 1);
    // A negative default works because Load casts the unsigned result of GetProfileInt back to
    // int.
    t.Number("Application", "GraphicsPaneSize", application.GraphicsPaneSize, -2);
    t.Number("Application", "FileNew", application.FileNew, 1);
    t.Number("Application", "FileNewType", application.FileNewType, 0);
    t.Number("Application", "Launch Structure Solution Wizard", application.LaunchStructureSolutionWizard, 1);

    t.Number("Upwell", "Automatic", t.conf.Upwell.Automatic, 1);
    t.Text("Upwell", "VersionFile", t.conf.Upwell.VersionFile, "");

    t.Number("Desktop", "AtomPreview", t.conf.Desktop.AtomPreview, 1);
    t.Number("Desktop", "BondPreview", t.conf.Desktop.BondPreview, 1);

    t.Number("AutoSave", "AutoSave", t.conf.AutoSave.AutoSave, 0);
    t.Number("AutoSave", "AutoSaveInterval", t.conf.AutoSave.AutoSaveInterval, 20);

    // The default equals the hook's upper limit, so a new profile starts at the maximum.
    t.Number("UndoRedo", "MaxCount", t.conf.UndoRedo.MaxCount, 100, UndoSteps);
    t.Number("UndoRedo", "ToFile", t.conf.UndoRedo.ToFile, 0);
}

void AddColourSettings(SettingsTable& t)
{
    auto& colors = t.conf.Colors;
    // A count of 0 or less reads and writes no colour; the array keeps its defaults.
    t.Number("Colors", "CustomColorCount", colors.CustomColorCount, 12, CustomColourCount);
    // The record's field is the count, not the colours; those are attached as elements. The
    // reference is used before the next Add, which could move the record in memory.
    Setting& custom =
        t.Add("Colors", "CustomColor", SettingKind::CustomColours, &colors.CustomColorCount, FieldType::Int);
    // Twelve colours are listed, matching the default count of 12. The first is the no-colour mark
    // 0xFFFFFFFF, which is a legitimate entry here.
    AddElements(custom, colors.CustomColor,
                {0xFFFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x404040,
                 0x808080, 0xC0C0C0},
                0x80000000);
}

void AddEditingSettings(SettingsTable& t)
{
    t.Number("AtomTypes", "UnifyMask", t.conf.AtomTypes.UnifyMask, 0);
    t.Number("AtomTypes", "UpdateAtoms", t.conf.AtomTypes.UpdateAtoms, 1);
    t.Number("AtomTypes", "UpdateResources", t.conf.AtomTypes.UpdateResources, 0);

    t.Number("BondTypes", "UnifyMask", t.conf.BondTypes.UnifyMask, 0);
    t.Number("BondTypes", "UpdateBonds", t.conf.BondTypes.UpdateBonds, 1);

    auto& edit = t.conf.EditParms;
    t.Number("EditParms", "CheckCellConstants", edit.CheckCellConstants, 1);
    t.Number("EditParms", "SortHMSymbols", edit.SortHMSymbols, 0);
    t.Number("EditParms", "CopyAtomParms", edit.CopyAtomParms, 0);
    t.Number("EditParms", "CopyAtomType", edit.CopyAtomType, 1);
}

void AddFormatSettings(SettingsTable& t)
{
    t.Number("AutoFormat", "Destination", t.conf.AutoFormat.Destination, 0);
    t.Number("AutoFormat", "Update", t.conf.AutoFormat.Update, 7);
}

// The scattering lists are read by the engine's own list reader, which takes the key but neither
// section nor length, while saving uses the section given here. The order of these records does
// not matter among themselves.
void AddEngineSettings(SettingsTable& t)
{
    auto& kernel = t.conf.PelorinKernel;
    t.Number("Pelorin-Kernel", "RunType", kernel.RunType, 1);
    // Two formats for two elements, so x and y are written as one value such as "-999,-999".
    // Adding an element would need a third format.
    Setting& progress = t.List("Pelorin-Kernel", "ProgressDlgPosition", ListReader::Ints, "%d,%d");
    AddElement(progress, kernel.ProgressDlgPosition.x, -999);
    AddElement(progress, kernel.ProgressDlgPosition.y, -999);
    t.Text("Pelorin-Kernel", "TempDir", kernel.TempDir, t.tempFolder);
    // The single format serves all nine doubles, because ListText repeats a format that contains
    // no comma.
    AddElements(t.List("Pelorin-Kernel", "DumScatterX", ListReader::EngineDoubles, "%9.7lf"), kernel.DumScatterX, {});
    AddElements(t.List("Pelorin-Kernel", "DumScatterE", ListReader::EngineDoubles, "%9.7lf"), kernel.DumScatterE, {});
    t.Double("Pelorin-Kernel", "DumScatterN", kernel.DumScatterN, 0.0);

    t.Number("ResultsReport", "Formatted", t.conf.ResultsReport.Formatted, 1);
    t.Number("ResultsReport", "FontSize", t.conf.ResultsReport.FontSize, 2);

    auto& fit = t.conf.ParameterFit;
    t.Number("Parameter-Fit", "SaveLJReg", fit.SaveLJReg, 1);
    t.Number("Parameter-Fit", "SaveRepReg", fit.SaveRepReg, 1);
    // The temporary folder serves three TempDir keys as default, but each is stored in its own
    // section and can be changed alone.
    t.Text("Parameter-Fit", "TempDir", fit.TempDir, t.tempFolder);

    auto& symmetry = t.conf.FindSymmetry;
    // The default 0.1 is held as a double and narrowed to float when it is stored in the field;
    // the format affects only what Save writes.
    t.Float("FindSymmetry", "TolG", symmetry.TolG, 0.1, "%5.3f");
    t.Float("FindSymmetry", "TolS", symmetry.TolS, 0.5, "%5.3f");
    t.Float("FindSymmetry", "TolT", symmetry.TolT, 0.3, "%5.3f");
    t.Float("FindSymmetry", "TolRpsy", symmetry.TolRpsy, 1.0, "%5.3f");
    t.Text("FindSymmetry", "TempDir", symmetry.TempDir, t.tempFolder);

    // Read last; an empty path means the statistics file shipped beside the program.
    t.Add("Distance-Statistics", "DistStatPath", SettingKind::LoadOnlyPath, &t.conf.DistanceStatistics.DistStatPath,
          FieldType::Int)
        .defaultText = t.programFolder + "vistrel.dst";
}
