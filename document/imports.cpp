// The text files that become a document without conversion: engine job scripts with the files
// they name, keyword structure texts (SIF), and diffraction data through the import wizard.
#include "pelorindoc.h"

#include "document/files/diffimportsheet.h"
#include "jobs/files/jobscriptreader.h"
#include "model/base/conf.h"
#include "model/base/arguments.h"
#include "model/filehelpers.h"
#include "powder/peakassignment.h"

#include "platform/core/file.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr UINT IDS_SCRIPT_CANNOT_OPEN = 730;  // "Cannot open Pelorin Script File%1 !"
constexpr UINT IDS_SCRIPT_CONFIGURATION_MISSING = 731;
constexpr UINT IDS_SCRIPT_PEAKS_MISSING = 732;
constexpr UINT IDS_SCRIPT_POTENTIAL_MISSING = 735;
constexpr UINT IDS_SCRIPT_SPACE_GROUP_MISSING = 785;
constexpr UINT IDS_SCRIPT_REFLECTIONS_MISSING = 830;
constexpr UINT IDS_DIFFRACTION_CANNOT_OPEN = 745;  // "Cannot open diffraction data file %1 !"

// A cell whose edges all exceed this (Å) is a real one, not the placeholder of a new document.
constexpr float RealCellEdge = 1.001f;

// What the script's lines load, in the order in which a line's words decide.
enum class ScriptFile { Configuration, Pattern, Peaks, Reflections, Potential, SpaceGroup, None };

struct ScriptWord {
    const char* word;
    ScriptFile file;
};
constexpr ScriptWord ScriptWords[] = {
    {"loadcfg", ScriptFile::Configuration}, {"loadpdiffexp", ScriptFile::Pattern},
    {"loadpksexp", ScriptFile::Peaks},      {"loadfhklexp", ScriptFile::Reflections},
    {"loadpotdat", ScriptFile::Potential},  {"spacegroup", ScriptFile::SpaceGroup},
};

// The lines of the files a script names, and which file each came from.
struct ScriptInputs {
    CStringArray configuration, data, potential, spaceGroup;
    CString configurationFile, dataFile, potentialFile, spaceGroupFile;
};

// A problem the structure's reader met, with its message and the file the message names.
struct ScriptProblem {
    int bit;
    UINT message;
    CString ScriptInputs::*file;  // null: the script's folder
    UINT icon;
};
const ScriptProblem ScriptProblems[] = {
    {ScriptError, 781, nullptr, MB_ICONEXCLAMATION},
    {ScriptConfigurationError, 782, &ScriptInputs::configurationFile, MB_ICONEXCLAMATION},
    {ScriptPatternError, 783, &ScriptInputs::dataFile, MB_ICONEXCLAMATION},
    {ScriptPotentialError, 784, &ScriptInputs::potentialFile, MB_ICONEXCLAMATION},
    {ScriptSpaceGroupError, 786, &ScriptInputs::spaceGroupFile, MB_ICONEXCLAMATION},
    {ScriptMoleculeError, 789, nullptr, MB_ICONEXCLAMATION},
    {ScriptReflectionError, 831, &ScriptInputs::dataFile, MB_ICONEXCLAMATION},
    {ScriptRedundantReflections, 957, &ScriptInputs::dataFile, MB_ICONINFORMATION},
};

// The text file's lines; FALSE when it cannot be opened.
BOOL ReadTextFile(const char* path, CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return FALSE;
    ReadTextLines(lines, file);
    file.Close();
    return TRUE;
}

void ShowMessage(UINT id, const char* first, const char* second, UINT icon = MB_OK)
{
    CString text;
    AfxFormatString2(text, id, first, second);
    AfxMessageBox(text, icon);
}

bool Contains(const CString& line, const char* word)
{
    return std::strstr(line.GetString(), word) != nullptr;
}

// The kind of file the line loads: its first word among the loading words, None without one.
ScriptFile LoadedFile(const CString& lowered)
{
    for (const ScriptWord& entry : ScriptWords)
        if (Contains(lowered, entry.word))
            return entry.file;
    return ScriptFile::None;
}

// Reads the files the script's lines name from its folder. FALSE, after the message, when one
// of them cannot be opened.
BOOL ReadScriptInputs(const CStringArray& script, const CString& path, const CString& folder, ScriptInputs& in)
{
    for (INT_PTR i = 0; i < script.GetSize(); ++i) {
        CString line = script[i];
        line.TrimLeft();
        if (line.Find('#') >= 0)
            line = line.Left(line.Find('#'));
        CString lowered = line;
        lowered.MakeLower();
        const ScriptFile kind = LoadedFile(lowered);
        if (kind == ScriptFile::None)
            continue;
        // The words are matched in any case; the file's name keeps the case the script gives it.
        CStringArray args;
        if (SplitArgumentList(line.GetString(), args, FALSE) == 0)
            continue;
        CString name = args[0];
        if (kind == ScriptFile::SpaceGroup && name.Find('.') < 0)
            name += ".sdt";
        const CString file = folder + name;

        const bool data = kind == ScriptFile::Pattern || kind == ScriptFile::Peaks || kind == ScriptFile::Reflections;
        if (data && in.data.GetSize() > 0 &&
            (kind == ScriptFile::Peaks || (kind == ScriptFile::Pattern && Contains(lowered, "loadpksexp"))))
            continue;
        CStringArray lines;
        if (!ReadTextFile(file, lines)) {
            UINT message = IDS_SCRIPT_PEAKS_MISSING;
            if (kind == ScriptFile::Configuration)
                message = IDS_SCRIPT_CONFIGURATION_MISSING;
            else if (kind == ScriptFile::Potential)
                message = IDS_SCRIPT_POTENTIAL_MISSING;
            else if (kind == ScriptFile::SpaceGroup)
                message = IDS_SCRIPT_SPACE_GROUP_MISSING;
            else if (kind == ScriptFile::Reflections || Contains(lowered, "loadfhklexp"))
                message = IDS_SCRIPT_REFLECTIONS_MISSING;
            ShowMessage(message, path, file);
            return FALSE;
        }
        switch (kind) {
        case ScriptFile::Configuration:
            in.configuration.Copy(lines);
            in.configurationFile = file;
            break;
        case ScriptFile::Potential:
            in.potential.Copy(lines);
            in.potentialFile = file;
            break;
        case ScriptFile::SpaceGroup:
            in.spaceGroup.Copy(lines);
            in.spaceGroupFile = file;
            break;
        default:
            in.data.Append(lines);
            in.dataFile = file;
            break;
        }
    }
    return TRUE;
}

bool HasPowderData(const CPowder& p)
{
    return p.observedPeaks.GetSize() > 0 || p.peakList.GetSize() > 0 || p.dataReflections.GetSize() > 0 ||
           p.calcReflections.GetSize() > 0 || p.profilePoints.GetSize() > 0;
}

}  // namespace

BOOL CPelorinDoc::ImportJobScript(const char* path)
{
    CStringArray script;
    if (!ReadTextFile(path, script)) {
        ShowMessage(IDS_SCRIPT_CANNOT_OPEN, path, "");
        return FALSE;
    }
    const CString scriptPath = path;
    const CString folder = scriptPath.Left(scriptPath.ReverseFind('/') + 1);
    ScriptInputs in;
    if (!ReadScriptInputs(script, scriptPath, folder, in))
        return FALSE;

    const int bits = ReadJobScript(m_structure, script, in.configuration, in.data, in.potential, in.spaceGroup, folder);
    for (const ScriptProblem& problem : ScriptProblems)
        if (bits & problem.bit)
            ShowMessage(problem.message, scriptPath, problem.file ? in.*problem.file : folder, problem.icon);
    m_structure.UpdateFromParameters();
    if (HasPowderData(m_structure.powder))
        m_structure.powderRecalculation = 0;
    return TRUE;
}

BOOL CPelorinDoc::ImportSifFile(const char* path)
{
    CStringArray lines;
    if (!ReadTextFile(path, lines))
        return FALSE;
    m_structure.ReadKeywordStructure(lines);
    m_structure.UpdateFromParameters();
    m_structure.powderRecalculation = 1;
    m_structure.diff42.dataKind = 0;
    UpdateAllViews(nullptr, HINT_DATA_IMPORTED);
    UpdateAllViews(nullptr, 0);
    return TRUE;
}

BOOL CPelorinDoc::ImportDiffractionData(const char* path, int format)
{
    CStringArray lines;
    if (!ReadTextFile(path, lines)) {
        ShowMessage(IDS_DIFFRACTION_CANNOT_OPEN, path, "");
        return FALSE;
    }
    CCell& cell = m_structure.cell;
    CSymmetry& symmetry = m_structure.symmetry;
    CPowder& powder = m_structure.powder;
    const bool defined = cell.IsComplete();
    const bool real = cell.a > RealCellEdge && cell.b > RealCellEdge && cell.c > RealCellEdge;

    CDiffImportSheet sheet(path, &format, real);
    if (defined) {
        const float constants[] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
        std::copy(std::begin(constants), std::end(constants), sheet.m_cell.m_cell);
        sheet.m_cell.m_spaceGroupCode = symmetry.code;
        sheet.m_cell.m_symbol = symmetry.hermannMauguin;
    }
    // The wavelength as the single-precision value reads: 1.540598, not 1.5405980348587.
    CString stored;
    stored.Format("%.7g", double(powder.lambda1));
    sheet.m_settings.SetRadiation(std::atof(stored), powder.radiationCode);
    if (sheet.DoModal() != ID_WIZFINISH)
        return FALSE;
    // Without a wavelength nothing is changed.
    int radiationCode = 0;
    double wavelength = 0;
    if (!sheet.m_settings.GetRadiation(radiationCode, wavelength))
        return FALSE;

    if (!defined || !real) {
        const float* c = sheet.m_cell.m_cell;
        cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
        cell.ComputeMetrics();
        if (sheet.m_cell.m_spaceGroupCode > 0)
            symmetry.SetCode(sheet.m_cell.m_spaceGroupCode);
    }
    format = sheet.m_format.m_format;
    const auto lambda = float(wavelength);
    powder.radiationCode = SHORT(radiationCode);
    powder.lambda1 = lambda;
    m_structure.diff42.radiationCode = SHORT(radiationCode);
    theConf.PowderPattern.RadiationType = radiationCode;
    theConf.PowderPattern.Lambda[0] = lambda;

    const int merge = sheet.m_settings.m_merge;
    const int result = powder.LoadDiffractionData(lines, format, cell.IsComplete() ? &cell : nullptr, &symmetry, lambda,
                                                  TRUE, merge, sheet.GetReadOptions());
    ReportDiffractionReadResult(result, path, merge);
    if (result >= -9 && result <= 0)
        return FALSE;

    // The shift the wizard showed, on the peaks as read.
    float shift = 0;
    if (sheet.m_select.m_zeroPointCorrection && powder.dataReflections.GetSize() == 0)
        EstimateZeroPointShift(powder.observedPeaks, shift, lambda);
    if (!cell.IsComplete()) {
        const float edges[] = {1.0f, 1.0f, 1.0f};
        m_structure.PlaceMoleculeInBoxCell(edges);
    }
    m_structure.UpdateFromParameters();
    m_structure.powderRecalculation = 1;
    powder.rFactor = -999.0f;
    m_structure.diff42.energyOnly = 0;
    m_structure.diff42.dataKind = IsReflectionFormat(format) ? 1 : 0;
    powder.peakList.RemoveAll();
    UpdateAllViews(nullptr, HINT_DATA_IMPORTED);
    UpdateAllViews(nullptr, 0);
    return TRUE;
}
