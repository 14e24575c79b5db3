/*
 * Carries an engine run's result into a structure, and moves configurations between the structure
 * and the job's stored result entries. ReadJobResults splits the configuration into atom and bond
 * lines, has ResultsFit try them all and only then changes the structure, which is why its later
 * calls of the line readers ignore the return value. StoreResultConfiguration and ApplyResult are
 * counterparts: a field packed by one must be unpacked the same way by the other. The atom and
 * bond lists are filled before UpdateFromParameters is called.
 */
#include "jobresults.h"

#include "configurationlines.h"

#include "model/base/elements.h"
#include "model/filehelpers.h"
#include "model/structure.h"
#include "orvix/orvix.h"

#include "platform/core/exceptions.h"
#include "platform/core/file.h"

#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstring>

namespace {

// Marks a value that is not known, such as a missing temperature factor or standard deviation. It
// is assigned and compared as this same constant, so the exact float comparison holds.
constexpr float Unset = -999.0f;
// Counted from 0: the cell line has index 2 and the atom lines follow it.
constexpr int FirstAtomLine = 3;

// The configuration split into its atom and bond lines.
struct ConfigurationLines {
    CArray<CString> atoms;
    CArray<CString> bonds;

    explicit ConfigurationLines(const CStringArray& lines)
    {
        for (INT_PTR i = FirstAtomLine; i < lines.GetSize(); ++i) {
            CString text = lines[i];
            // Trim changes the text in place, so blank lines drop out and the stored lines carry
            // no outer blanks.
            if (text.Trim().IsEmpty())
                continue;
            (StartsWithDigit(text) ? bonds : atoms).Add(text);
        }
    }
};

void SetDisplacement(CParm& p, float tempFactor)
{
    if (tempFactor == Unset)
        return;
    p.displacementKind = 5;
    p.isoDisplacement = tempFactor;
}

// An entry of the configuration's atom line; false for a line that does not read.
bool ReadAtomLine(const CString& line, const CParms& parms, float tempFactor, bool withRigidBody, CParm& p)
{
    ConfigurationAtom atom;
    if (!ReadConfigurationAtom(line, atom))
        return false;
    p.Init();
    // A symbol that gives a negative number is stored as element 0, as the field is an unsigned
    // byte.
    p.element = BYTE(std::max(0, ElementSymbolToNumber(atom.symbol)));
    CString label;
    // The label is made unique against the entries already in parms, so the caller has to add each
    // entry before it reads the next line.
    parms.MakeUniqueLabel(atom.symbol, label, -1);
    std::strncpy(p.label, label.GetString(), sizeof p.label - 1);
    p.charge = PlausibleCharge(atom.charge);
    SetWyckoffFromWord(p, atom.wyckoff);
    std::copy_n(atom.xyz, 3, p.xyz);
    p.occupancy = atom.occupancy;
    // The fix flags go into the upper four bits and the lower four stay: flags 3 give 0x30 plus
    // the old lower bits. The reader's limit of 15 makes them fit.
    if (atom.fields >= 8)
        p.engineFlags = BYTE((p.engineFlags & 0x0F) | (atom.fix << 4));
    // The file counts bodies from 1, so 1 becomes index 0, and 0, for no body, becomes -1.
    if (withRigidBody && atom.fields >= 9)
        p.rigidBodyIndex = SHORT(atom.rigid - 1);
    SetDisplacement(p, tempFactor);
    return true;
}

// Tests by opening for reading, so a file that exists but cannot be opened counts as absent. The
// CFile destructor closes it again.
bool FileExists(const CString& path)
{
    CFile file;
    return file.Open(path, CFile::modeRead);
}

CString MoleculeFile(const char* base, int number)
{
    CString path;
    path.Format("%s_mol%d.pmo", base ? base : "", number);
    return path;
}

// Rigid body j from its molecule file: anchored on its first atom, which stands at the position
// of the first entry of body j, the other atoms relative to it.
void ReadResultBody(CStructure& s, int j, const char* base, const CArray<CDiff42Rigid>& previous)
{
    CDiff42Rigid& body = s.diff42.rigidBodies[j];
    CStringArray lines;
    if (!ReadTextFileLines(lines, MoleculeFile(base, j + 1)) || lines.GetSize() == 0)
        return;
    // The first line is always the name: a separate first line keeps ReadMoleculeText from
    // taking an atom-like name for data.
    CString name = lines[0];
    name.Trim();
    lines[0] = "";
    body.ReadMoleculeText(lines, nullptr, 1, 0, nullptr, 0, 0);
    // Goes from the end, so that RemoveAt does not shift a bond not yet looked at. Bonds whose
    // atom index lies outside the body's atoms are dropped.
    for (INT_PTR b = body.bonds.GetSize() - 1; b >= 0; --b) {
        const tagDIFF42RIGIDBOND& bond = body.bonds[b];
        if (bond.atom1 < 0 || bond.atom1 >= body.atoms.GetSize() || bond.atom2 < 0 ||
            bond.atom2 >= body.atoms.GetSize())
            body.bonds.RemoveAt(b);
    }
    body.SetName(name.GetString());
    body.copies = 1;
    body.anchorAtom = 0;
    body.placeFlags = 0;
    // The molecule's name, compared without regard to case, links the new body to the one held
    // before, whose place flags it takes over. The first match counts; without one the flags stay
    // 0.
    for (INT_PTR k = 0; k < previous.GetSize(); ++k)
        if (name.CompareNoCase(previous[k].name) == 0) {
            body.placeFlags = previous[k].placeFlags;
            break;
        }
    if (body.atoms.GetSize() > 0) {
        // A copy, not a reference: the loop's first pass sets atom 0 to zero, and a reference
        // would then subtract nothing from the rest. With x values 0.5 and 0.75 the body ends up
        // with 0 and 0.25.
        const tagDIFF42RIGIDATOM first = body.atoms[0];
        for (INT_PTR a = 0; a < body.atoms.GetSize(); ++a) {
            body.atoms[a].x -= first.x;
            body.atoms[a].y -= first.y;
            body.atoms[a].z -= first.z;
        }
        for (INT_PTR e = 0; e < s.parms.sites.GetSize(); ++e)
            if (s.parms.sites[e].rigidBodyIndex == j) {
                std::copy_n(s.parms.sites[e].xyz, 3, body.position);
                break;
            }
    }
    body.NumberAtoms();
}

// The checks before anything changes: every atom and bond line reads, mode 1 in P 1 has no
// more lines than entries and rules, and in mode 2 every rigid-body index has an entry and no
// molecule file is left over.
bool ResultsFit(const CStructure& s, int mode, const ConfigurationLines& lines, const char* base)
{
    CConn conn;
    for (INT_PTR i = 0; i < lines.bonds.GetSize(); ++i)
        if (!ReadBondLine(lines.bonds[i], conn))
            return false;
    // The same condition decides in ReadJobResults whether entries are updated in place or
    // rebuilt, so the two must change together. In place, a line has to meet an existing entry; a
    // rebuild has no such limit.
    const bool update = mode != ResultsFull && mode != ResultsWithRigidBodies && s.symmetry.code == 100;
    if (update) {
        if (lines.atoms.GetSize() > s.parms.sites.GetSize() || lines.bonds.GetSize() > s.conns.conns.GetSize())
            return false;
        ConfigurationAtom atom;
        for (INT_PTR i = 0; i < lines.atoms.GetSize(); ++i)
            if (!ReadConfigurationAtom(lines.atoms[i], atom))
                return false;
        return true;
    }
    // Stays empty and only serves the trial reading, so the labels made here mean nothing.
    CParms probe;
    int largest = -1;
    std::vector<bool> present;
    for (INT_PTR i = 0; i < lines.atoms.GetSize(); ++i) {
        CParm p;
        if (!ReadAtomLine(lines.atoms[i], probe, Unset, true, p))
            return false;
        largest = std::max(largest, int(p.rigidBodyIndex));
        if (p.rigidBodyIndex >= 0) {
            // Grows to the highest index seen, with false for the gaps. Indices 0 and 2 give true,
            // false, true, and the loop below then refuses the result because body 1 has no atom.
            present.resize(std::max<size_t>(present.size(), p.rigidBodyIndex + 1));
            present[p.rigidBodyIndex] = true;
        }
    }
    if (mode != ResultsWithRigidBodies)
        return true;
    for (int j = 0; j <= largest; ++j)
        if (!present[j])
            return false;
    // Bodies 0 to largest own the files 1 to largest + 1, so the next number must not exist. With
    // no body at all, largest is -1 and file 1 must be absent.
    return !FileExists(MoleculeFile(base, largest + 2));
}

}  // namespace

int ReadJobResults(CStructure& s, int mode, const CStringArray& configuration, const CStringArray& comparison,
                   const CStringArray& profile, const char* moleculeBase)
{
    // The cell line at index 2 has to exist before it is read below.
    if (configuration.GetSize() <= 2)
        return -1;
    const ConfigurationLines lines(configuration);
    if (!ResultsFit(s, mode, lines, moleculeBase))
        return -1;
    CDiff42& job = s.diff42;
    const bool full = mode == ResultsFull || mode == ResultsWithRigidBodies;
    float c[7];
    const int cellValues = ReadCellLine(configuration[2], c);
    // The last check that can refuse the result; from here on the structure changes. In the other
    // modes the cell is kept, so a short cell line does no harm there.
    if (full && cellValues < 6)
        return -1;

    s.ClearSelection();
    if (full) {
        // Works from the code the symmetry already holds, as nothing here takes a group from the
        // configuration; the caller has to set the code beforehand.
        s.symmetry.SetSpaceGroup();
        s.cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
        s.cell.esdA = s.cell.esdB = s.cell.esdC = Unset;
        s.cell.esdAlpha = s.cell.esdBeta = s.cell.esdGamma = Unset;
        s.cell.ComputeMetrics();
        s.crystalData.volume = s.cell.ComputeVolume();
    }
    job.tempFactor = cellValues >= 7 ? c[6] : Unset;

    if (!full && s.symmetry.code == 100) {
        // Line i belongs to entry i, so the order of the entries must still be that of the
        // configuration. Only position, occupancy and displacement are replaced; label, element
        // and charge stay. Entries beyond the last line are not touched.
        for (INT_PTR i = 0; i < lines.atoms.GetSize(); ++i) {
            CParm& p = s.parms.sites[i];
            ConfigurationAtom atom;
            ReadConfigurationAtom(lines.atoms[i], atom);
            std::copy_n(atom.xyz, 3, p.xyz);
            p.occupancy = atom.occupancy;
            SetDisplacement(p, job.tempFactor);
        }
        for (INT_PTR i = 0; i < lines.bonds.GetSize(); ++i) {
            CConn read;
            ReadBondLine(lines.bonds[i], read);
            // Only the second atom's translation is taken over; the rule keeps its atoms and its
            // value.
            std::copy_n(read.second.translation, 3, s.conns.conns[i].second.translation);
        }
    } else {
        s.parms.RemoveAll();
        s.conns.RemoveAll();
        for (INT_PTR i = 0; i < lines.atoms.GetSize(); ++i) {
            CParm p;
            ReadAtomLine(lines.atoms[i], s.parms, job.tempFactor, full, p);
            s.parms.sites.Add(p);
        }
        for (INT_PTR i = 0; i < lines.bonds.GetSize(); ++i) {
            CConn conn;
            ReadBondLine(lines.bonds[i], conn);
            s.conns.conns.Add(conn);
        }
    }

    if (mode == ResultsWithRigidBodies) {
        int largest = -1;
        for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
            largest = std::max(largest, int(s.parms.sites[i].rigidBodyIndex));
        CArray<CDiff42Rigid> previous;
        // Copied before the bodies are cleared, because ReadResultBody needs the old names and
        // place flags.
        previous.Copy(job.rigidBodies);
        job.rigidBodies.RemoveAll();
        job.rigidBodies.SetSize(largest + 1);
        for (int j = 0; j <= largest; ++j)
            ReadResultBody(s, j, moleculeBase, previous);
    }

    s.UpdateFromParameters();
    s.powder.ReadEngineReflections(comparison, job.dataKind, &s.cell, s.powder.lambda1, profile);
    s.DestroyPicture();
    s.ResetBuildSettings();
    s.powderRecalculation = 1;
    return 0;
}

int StoreResultConfiguration(CStructure& s, int index)
{
    CDiff42& job = s.diff42;
    if (index < 0 || index >= job.results.GetSize())
        AfxThrowInvalidArgException();
    CDiff42ResultsInfo& entry = job.results[index];
    const float cell[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    std::copy_n(cell, 6, entry.cell);
    entry.spaceGroupCode = s.symmetry.code;
    std::memset(entry.spaceGroupSymbol, 0, sizeof entry.spaceGroupSymbol);
    // One byte less than the field is copied, so the zero set by memset stays as terminator even
    // when a long symbol is cut.
    std::strncpy(entry.spaceGroupSymbol, s.symmetry.hermannMauguin.GetString(), sizeof entry.spaceGroupSymbol - 1);
    const CArray<CParm>& sites = s.parms.sites;
    entry.atoms.SetSize(sites.GetSize());
    entry.occupancies.SetSize(sites.GetSize());
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CParm& p = sites[i];
        tagDIFF42RESULTPARM& a = entry.atoms[i];
        a.element = p.element;
        a.multiplicity = p.multiplicity;
        a.wyckoff = p.wyckoffLetter;
        a.siteFlags = p.engineFlags;
        a.charge = p.charge;
        a.x = p.xyz[0], a.y = p.xyz[1], a.z = p.xyz[2];
        a.rigidBody = p.rigidBodyIndex;
        entry.occupancies[i] = p.occupancy;
    }
    const CArray<CConn>& conns = s.conns.conns;
    entry.connectivity.SetSize(conns.GetSize());
    for (INT_PTR i = 0; i < conns.GetSize(); ++i) {
        const CConn& c = conns[i];
        tagDIFF42RESULTCONN& r = entry.connectivity[i];
        r.firstAtom = c.first.parmIndex;
        // The rest of the first code: its translations and operation byte.
        const BYTE rest[4] = {BYTE(c.first.translation[0]), BYTE(c.first.translation[1]), BYTE(c.first.translation[2]),
                              c.first.opCentring};
        // Four bytes travel unchanged in one field, and ApplyResult takes them out in the same
        // order. A translation of -1 is stored as 255 and comes back as -1 through the cast to
        // signed char.
        std::memcpy(&r.secondField, rest, 4);
        r.secondAtom = c.second.parmIndex;
        std::copy_n(c.second.translation, 3, r.translation);
        r.lastHeadByte = c.second.opCentring;
    }
    entry.rigidBodies.Copy(job.rigidBodies);
    return index;
}

int ApplyResult(CStructure& s, int index)
{
    CDiff42& job = s.diff42;
    if (index < 0 || index >= job.results.GetSize())
        AfxThrowInvalidArgException();
    const CDiff42ResultsInfo& entry = job.results[index];
    s.ClearSelection();
    s.atoms.RemoveAll();
    s.bonds.RemoveAll();
    // A stored code above 0 wins; otherwise the symbol is looked up. If that gives no code either,
    // the structure keeps its present symmetry.
    const int code =
        entry.spaceGroupCode > 0 ? int(entry.spaceGroupCode) : OrvixCodeFromSymbol(entry.spaceGroupSymbol, 0);
    if (code > 0) {
        s.symmetry.SetCode(code);
        s.symmetry.SetSpaceGroup();
    }
    s.cell.SetParameters(entry.cell[0], entry.cell[1], entry.cell[2], entry.cell[3], entry.cell[4], entry.cell[5]);
    s.cell.esdA = s.cell.esdB = s.cell.esdC = Unset;
    s.cell.esdAlpha = s.cell.esdBeta = s.cell.esdGamma = Unset;
    s.parms.RemoveAll();
    s.conns.RemoveAll();
    s.geomInfos.RemoveAll();
    job.tempFactor = entry.bestTempFactor;
    for (INT_PTR i = 0; i < entry.atoms.GetSize(); ++i) {
        const tagDIFF42RESULTPARM& a = entry.atoms[i];
        CParm p;
        p.element = a.element;
        p.charge = PlausibleCharge(a.charge);
        p.multiplicity = a.multiplicity;
        p.wyckoffLetter = a.wyckoff;
        p.xyz[0] = a.x, p.xyz[1] = a.y, p.xyz[2] = a.z;
        p.engineFlags = a.siteFlags;
        p.rigidBodyIndex = SHORT(a.rigidBody);
        p.displacementKind = 5;
        p.isoDisplacement = entry.bestTempFactor;
        // An entry may hold fewer occupancies than atoms; the atoms beyond them keep the occupancy
        // a new CParm has.
        if (i < entry.occupancies.GetSize())
            p.occupancy = entry.occupancies[i];
        s.parms.sites.Add(p);
    }
    // The stored atoms carry no labels, so these are made once the list is complete.
    s.parms.RenumberLabels();
    for (INT_PTR i = 0; i < entry.connectivity.GetSize(); ++i) {
        const tagDIFF42RESULTCONN& r = entry.connectivity[i];
        CConn c;
        c.first.parmIndex = r.firstAtom;
        BYTE rest[4];
        std::memcpy(rest, &r.secondField, 4);
        for (int k = 0; k < 3; ++k)
            c.first.translation[k] = static_cast<signed char>(rest[k]);
        c.first.opCentring = rest[3];
        c.second.parmIndex = r.secondAtom;
        std::copy_n(r.translation, 3, c.second.translation);
        c.second.opCentring = r.lastHeadByte;
        s.conns.conns.Add(c);
    }
    job.rigidBodies.Copy(entry.rigidBodies);
    job.rFactor = s.powder.rFactor = entry.rFactor;
    // Set before NameAfterResult, which asks the job for the shown result.
    job.shownConfiguration = entry.runNumber;
    job.startConfiguration = entry.startRun;
    s.powder.TakeResultData(entry.reflections, entry.reflectionListKind == 1 ? 1 : 0);
    NameAfterResult(s);
    s.UpdateFromParameters();
    return 1;
}

CString NameAfterResult(CStructure& s)
{
    const CDiff42ResultsInfo* entry = s.diff42.FindShownResult();
    // Without a shown result the title stays and is returned as it is.
    if (!entry)
        return s.title;
    s.UpdateCrystalData();
    CString name;
    name.Format("%s_cfg-%d_seed-%d_%s", s.biblio.formulaSum.GetString(), int(entry->runNumber), int(entry->seed),
                entry->spaceGroupSymbol);
    // Blanks go from the whole name: formula "C6 H6", run 3, seed 17 and symbol "P 21/c" give
    // "C6H6_cfg-3_seed-17_P21/c".
    name.Remove(' ');
    s.title = name;
    return name;
}

// Gives one number per atom line, sorted, so that two configurations with the same atoms in a
// different order give equal lists. A line that does not read counts as -1 and is not skipped,
// which keeps the list as long as the number of atom lines.
std::vector<int> GetConfigurationElements(const CStringArray& configuration)
{
    const ConfigurationLines lines(configuration);
    std::vector<int> elements;
    for (INT_PTR i = 0; i < lines.atoms.GetSize(); ++i) {
        ConfigurationAtom atom;
        elements.push_back(ReadConfigurationAtom(lines.atoms[i], atom) ? ElementSymbolToNumber(atom.symbol) : -1);
    }
    std::sort(elements.begin(), elements.end());
    return elements;
}
