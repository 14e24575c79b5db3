/*
 * Fills, empties and relinks the data of one structure. DefineStructure replaces group, cell and
 * sites and then has the dependent data updated, while Clear empties the lists and raises the
 * refresh flags. The automatic build settings travel between the structure and the shared
 * configuration through StoreAutoBuildDefaults and ResetAutoBuildSettings. The selection and the
 * unknown records are lists of owned pointers, which both Clear and the destructor delete.
 */
#include "structure.h"

#include "model/base/conf.h"

#include "orvix/orvix.h"

#include <algorithm>
#include <cstring>
#include <ctime>

CStructure::CStructure()
{
    // The pointer leads to a member of this same object, so it is valid only as long as this
    // structure stays where it is.
    bondTypes.atomTypes = &atomTypes;
    ResetAutoBuildSettings();
}

CStructure::~CStructure()
{
    ClearSelection();
    RemoveUnknownRecords();
}

void CStructure::Clear()
{
    SetDatesToToday();
    biblio.Reset();
    cell.Reset();
    std::fill(std::begin(symmetry.operatorFilter), std::end(symmetry.operatorFilter), 0);
    std::fill(std::begin(symmetry.centringFilter), std::end(symmetry.centringFilter), 0);
    parms.RemoveAll();
    conns.RemoveAll();
    geomInfos.RemoveAll();
    atomTypes.Clear();
    bondTypes.RemoveAll();
    atomDesigns.RemoveAll();
    bondDesigns.RemoveAll();
    atoms.RemoveAll();
    bonds.RemoveAll();
    powder.ClearCalculatedData();
    RemoveUnknownRecords();
    ClearSelection();
    build.centralTypes.RemoveAll();
    build.ligandTypes.RemoveAll();
    std::fill(std::begin(jobStates), std::end(jobStates), 0);
    distanceListRefresh = 1;
    distanceAtoms.RemoveAll();
    angleAtoms.RemoveAll();
    dataSheetRefresh = 1;
    powderRecalculation = 1;
    // Of the build settings only this block is zeroed here; the values taken from the
    // configuration stay.
    std::memset(autoBuild.block, 0, sizeof autoBuild.block);
}

// Expects six values in cellValues, in the order SetParameters takes them. The sites must not be
// this structure's own parms.sites, because parms is emptied before they are copied.
bool CStructure::DefineStructure(const char* symbol, const float* cellValues, const CArray<CParm>& sites)
{
    // The symbol is looked up before anything is changed, so an unknown one leaves the structure
    // as it was.
    const int code = OrvixCodeFromSymbol(symbol, 0);
    if (code <= 0)
        return false;

    symmetry.SetCode(code);

    cell.Reset();
    cell.SetParameters(cellValues[0], cellValues[1], cellValues[2], cellValues[3], cellValues[4], cellValues[5]);
    // The old deviations do not belong to the new cell values, so they are not carried over.
    cell.esdA = cell.esdB = cell.esdC = -999.0f;
    cell.esdAlpha = cell.esdBeta = cell.esdGamma = -999.0f;
    // The stored volume was the old cell's: the update takes the new one's.
    crystalData.volume = crystalData.volumeEsd = -999.0f;

    parms.RemoveAll();
    conns.RemoveAll();
    geomInfos.RemoveAll();
    atoms.RemoveAll();
    bonds.RemoveAll();
    diff42.rigidBodies.RemoveAll();
    ClearSelection();

    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        CParm site;
        site.Copy(sites[i]);
        parms.sites.Add(site);
    }
    // Runs only now because group, cell and sites must all be in place.
    UpdateFromParameters();
    // Density, formula and Pearson code describe the old group and cell until recalculated.
    UpdateCrystalData();
    return true;
}

void CStructure::SetDatesToToday()
{
    DateStamp today;
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. When the clock or the
    // conversion fails, the fields get the highest values they can hold, which are no calendar
    // month or day.
    if (now != std::time_t(-1) && localtime_r(&now, &local) != nullptr) {
        today.year = WORD(local.tm_year + 1900);
        today.month = BYTE(local.tm_mon + 1);
        today.day = BYTE(local.tm_mday);
    } else {
        today.year = 0xFFFF;
        today.month = 255;
        today.day = 255;
    }
    firstDate = today;
    secondDate = today;
}

// Counterpart of ResetAutoBuildSettings, which reads the same fields back: a setting added to one
// must be added to the other. The whole cellRange is copied without a check, so both arrays need
// the same length.
void StoreAutoBuildDefaults(const AutoBuildSettings& settings)
{
    auto& defaults = theConf.AutoBuild;
    defaults.AddAll = settings.addAll;
    defaults.Fill = settings.fill;
    defaults.Connect = settings.connect;
    defaults.Spheres = settings.spheres;
    defaults.Molecules = settings.molecules;
    defaults.Polyhedra = settings.polyhedra;
    defaults.Centering = settings.centering;
    std::copy(std::begin(settings.cellRange), std::end(settings.cellRange), defaults.CellRange);
}

int CStructure::ResetAutoBuildSettings()
{
    const auto& defaults = theConf.AutoBuild;
    autoBuild.leading = 0;
    autoBuild.addAll = defaults.AddAll;
    autoBuild.fill = defaults.Fill;
    autoBuild.connect = defaults.Connect;
    autoBuild.spheres = defaults.Spheres;
    autoBuild.molecules = defaults.Molecules;
    autoBuild.polyhedra = defaults.Polyhedra;
    autoBuild.centering = defaults.Centering;
    std::copy(std::begin(defaults.CellRange), std::end(defaults.CellRange), autoBuild.cellRange);
    defaultOrientationRequest = 0;
    bestOrientation = 0;
    return 1;
}

int CStructure::ClearSelection()
{
    // Taken before the loop empties the list, since it is the return value.
    const int count = int(selection.GetCount());
    while (!selection.IsEmpty())
        delete selection.RemoveTail();
    return count;
}

// Rebuilds the chain of bonds that starts at each atom's firstBond, in rising bond order, with -1
// as its end. With bond 0 joining atoms 0 and 1 and bond 1 joining 0 and 2, atom 0 gets firstBond
// 0 and bondCount 2, and bond 0 leads on to bond 1 for atom 0.
void CStructure::RebuildBondLinks()
{
    const INT_PTR atomCount = atoms.atoms.GetSize();
    for (INT_PTR i = 0; i < atomCount; ++i) {
        atoms.atoms[i].bondCount = 0;
        atoms.atoms[i].firstBond = -1;
    }
    // The last bond of each atom's chain so far, so that linking stays linear.
    std::vector<LONG> last(size_t(atomCount), -1);
    for (INT_PTR b = 0; b < bonds.bonds.GetSize(); ++b) {
        bonds.bonds[b].nextBond1 = -1;
        bonds.bonds[b].nextBond2 = -1;
    }
    for (INT_PTR b = 0; b < bonds.bonds.GetSize(); ++b) {
        for (const LONG a : {bonds.bonds[b].atom1, bonds.bonds[b].atom2}) {
            // An end that names no existing atom is skipped, while the bond's other end is still
            // linked.
            if (a < 0 || a >= atomCount)
                continue;
            CAtom& atom = atoms.atoms[a];
            if (last[size_t(a)] < 0)
                atom.firstBond = LONG(b);
            else
                bonds.bonds[last[size_t(a)]].NextFor(a) = LONG(b);
            last[size_t(a)] = LONG(b);
            ++atom.bondCount;
        }
    }
}

void CStructure::RemoveUnknownRecords()
{
    while (!unknownRecords.IsEmpty())
        delete unknownRecords.RemoveTail();
}
