/*
 * Takes and puts back the state that one undo step holds. The action code decides once, in the
 * constructor, between copies of a few display objects and a serialised image of the whole
 * structure, and Restore follows the same choice. Constructor and Restore mirror each other, so
 * whatever one of them saves the other must write back. Selection, building settings and
 * orientation values go with both kinds and are restored after the main data.
 */
#include "backup.h"

#include "platform/core/archive.h"
#include "platform/core/memfile.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr UINT IDS_NOT_POSSIBLE = 205;
constexpr UINT MemFileGrowth = 1024;
constexpr int ArchiveBuffer = 4096;

// Undo action code and the string that names it.
constexpr std::pair<int, UINT> ActionTexts[] = {
    {1, 195},   {2, 196},   {3, 197},   {4, 198},   {5, 199},   {6, 200},   {7, 201},   {8, 202},   {9, 203},
    {10, 204},  {11, 206},  {12, 207},  {13, 208},  {14, 209},  {15, 684},  {16, 211},  {17, 212},  {18, 213},
    {19, 274},  {20, 275},  {21, 276},  {22, 277},  {23, 278},  {24, 279},  {25, 280},  {26, 281},  {27, 282},
    {28, 287},  {29, 288},  {30, 295},  {32, 214},  {33, 215},  {34, 216},  {35, 236},  {36, 237},  {37, 238},
    {38, 239},  {39, 240},  {40, 241},  {41, 242},  {42, 243},  {43, 244},  {44, 245},  {45, 246},  {46, 247},
    {47, 537},  {48, 217},  {49, 218},  {50, 219},  {51, 220},  {52, 221},  {53, 222},  {54, 223},  {55, 224},
    {56, 225},  {57, 226},  {58, 227},  {59, 228},  {60, 229},  {61, 230},  {62, 231},  {63, 232},  {64, 233},
    {65, 234},  {66, 235},  {67, 248},  {68, 298},  {69, 249},  {70, 250},  {71, 251},  {72, 252},  {73, 253},
    {74, 254},  {75, 255},  {76, 284},  {77, 285},  {78, 286},  {79, 891},  {80, 256},  {81, 257},  {82, 258},
    {83, 259},  {84, 260},  {85, 261},  {86, 262},  {87, 263},  {88, 271},  {89, 272},  {90, 264},  {91, 265},
    {92, 266},  {93, 267},  {94, 268},  {95, 269},  {96, 270},  {112, 273}, {113, 460}, {114, 461}, {115, 462},
    {116, 463}, {117, 464}, {118, 465}, {119, 585}, {128, 881}, {129, 882}, {130, 883}, {131, 884}, {132, 912},
    {144, 885}, {145, 886}, {147, 937}, {148, 938}, {160, 814}, {161, 815}, {162, 943}, {176, 889}, {177, 890},
    {192, 829}, {193, 887}, {194, 888}, {195, 895},
};

void CopyIndexArray(const CArray<int>& from, CArray<int>& to)
{
    // Emptying first means that an empty source leaves an empty target. The two must be different
    // arrays, or the indices would be lost here.
    to.RemoveAll();
    if (from.GetSize() >= 1)
        to.Copy(from);
}

}  // namespace

bool CBackup::IsDisplayOnly(int code)
{
    // Code 31 lies between the two ranges and therefore keeps the whole structure, as does 52, the
    // filling of a super cell.
    return (code >= 1 && code <= 30) || (code >= 32 && code <= 34);
}

CString CBackup::LoadActionText(int code)
{
    const auto* found = std::find_if(std::begin(ActionTexts), std::end(ActionTexts),
                                     [code](const std::pair<int, UINT>& entry) { return entry.first == code; });
    CString text;
    // A code missing from the table, such as 31 or 146, gets the fallback text.
    text.LoadString(found != std::end(ActionTexts) ? found->second : IDS_NOT_POSSIBLE);
    return text;
}

// Serves both saving and restoring. A building setting that is not copied here keeps its current
// value through an undo.
void CBackup::CopyBuildSettings(const BuildSettings& from, BuildSettings& to)
{
    to.fillEpsilon = from.fillEpsilon;
    CopyIndexArray(from.centralTypes, to.centralTypes);
    CopyIndexArray(from.ligandTypes, to.ligandTypes);
    std::copy(std::begin(from.bondSearchExtents), std::end(from.bondSearchExtents), to.bondSearchExtents);
    to.cageMask = from.cageMask;
    std::copy(std::begin(from.cages), std::end(from.cages), to.cages);
    to.maxRecursionDepth = from.maxRecursionDepth;
}

CBackup::CBackup(int code, CStructure* structure, BOOL modified)
    : m_code(code), m_structure(structure), m_actionText(LoadActionText(code)),
      m_displayOnly(IsDisplayOnly(code) ? 1 : 0), m_modified(modified ? 1 : 0)
{
    // FALSE copies the structure's selection into the step's own list; Restore passes TRUE for the
    // other direction. With nothing selected the list stays empty, and Restore applies it all the
    // same.
    if (!structure->selection.IsEmpty())
        structure->SetSelection(m_selection, FALSE);
    CopyBuildSettings(structure->build, m_build);
    m_orientationRequest = structure->defaultOrientationRequest;
    m_bestOrientation = structure->bestOrientation;
    if (m_displayOnly) {
        m_displayData.Copy(structure->displayData);
        m_coordSystem.Copy(structure->coordSystem);
        m_legend.Copy(structure->legend);
        const CArray<CAtomType>& types = structure->atomTypes.types;
        // One entry for each atom type, in list order, with every other option bit masked away so
        // that Restore can simply OR it in.
        for (int i = 0; i < types.GetSize(); ++i)
            m_legendExclusions.push_back(types[i].options & AtomTypeNotInLegend);
        return;
    }
    CMemFile file(MemFileGrowth);
    {
        CArchive ar(&file, CArchive::store, ArchiveBuffer);
        structure->SerializeBackup(ar);
        // The archive writes through a buffer, so it has to be closed before the length is taken;
        // otherwise the last bytes could be missing from the snapshot.
        ar.Close();
    }
    m_snapshot.resize(size_t(file.GetLength()));
    // Writing left the position at the end of the file, where a read would find nothing.
    file.SeekToBegin();
    file.Read(m_snapshot.data(), UINT(m_snapshot.size()));
}

CBackup::~CBackup()
{
    // The step owns the entries of its selection list, which is one reason why it cannot be
    // copied.
    while (!m_selection.IsEmpty())
        delete m_selection.RemoveHead();
}

BOOL CBackup::Restore(CStructure* structure)
{
    if (m_displayOnly) {
        structure->displayData.Copy(m_displayData);
        structure->coordSystem.Copy(m_coordSystem);
        structure->legend.Copy(m_legend);
        CArray<CAtomType>& types = structure->atomTypes.types;
        // Flags are matched to types by index, so they are put back only if the number of types is
        // unchanged. Just the legend bit is replaced; the other options keep their present values.
        if (size_t(types.GetSize()) == m_legendExclusions.size())
            for (int i = 0; i < types.GetSize(); ++i)
                types[i].options = (types[i].options & ~AtomTypeNotInLegend) | m_legendExclusions[size_t(i)];
        // This kind of step holds no atoms, so their view positions are worked out again from the
        // restored orientation and centre.
        structure->atoms.TransformView(structure->displayData.orientation, structure->displayData.rotationCentre);
    } else {
        CMemFile file(m_snapshot.data(), UINT(m_snapshot.size()), MemFileGrowth);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, ArchiveBuffer);
        // The same method wrote the snapshot; the archive's load mode turns it into a read, so
        // both directions must keep the same order of fields.
        structure->SerializeBackup(ar);
        ar.Close();
    }
    // Comes after the data, so that the selection is applied to the restored objects and not to
    // those being replaced.
    structure->SetSelection(m_selection, TRUE);
    CopyBuildSettings(m_build, structure->build);
    structure->defaultOrientationRequest = m_orientationRequest;
    structure->bestOrientation = m_bestOrientation;
    return TRUE;
}
