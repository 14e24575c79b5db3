/*
 * Turns a job script and the texts it loads into a structure, largely reversing WriteJobScript and
 * WriteJobConfig. ReadJobScript sets defaults and passes the script line by line to ReadLine,
 * which picks the command by its prefix and fills the structure itself or through
 * ReadConfiguration, ReadSpaceGroupFile, ReadRigidBody and ReadSetting. Each line yields error
 * bits that are joined with OR, and a bit in ScriptStoppingBits ends the loop. Atoms from
 * newatoms, placeatom and rigid body lines join the parameter list after the loop, when the z
 * value and the cell are final. Script order still matters elsewhere: diffraction data is loaded
 * with the cell, symmetry and wavelength known at that moment.
 */
#include "jobscriptreader.h"

#include "configurationlines.h"
#include "jobscript.h"

#include "model/base/arguments.h"
#include "model/base/checkednumber.h"
#include "model/base/elements.h"
#include "model/filehelpers.h"
#include "model/structure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

// Marks a value that was not given; jobscript.cpp tests for the same number before it writes a
// line.
constexpr float Unset = -999.0f;

// What the reading keeps besides the structure.
struct ScriptState {
    // Entries of newatoms lines with the count as written; ReadJobScript multiplies it by the z
    // value after the loop, so a set(z,...) line counts wherever it stands.
    CArray<CParm> freeEntries;
    CArray<CParm> placedEntries;
    // -1 means that no valid quality was read, as valid ones run from 1 to 10. Both qualities
    // serve only to decide whether cfWeight gets its default.
    int pdfQuality = -1;
    int potQuality = -1;
    bool cfWeightSet = false;
    // Set once the expert parameters have taken a line; without it, an object created just for
    // this reading is dropped at the end.
    bool expertUsed = false;
};

// The leading number of the text; false for none and for one not finite or beyond [-limit, limit].
bool Number(const CString& text, double& value, double limit = std::numeric_limits<double>::max())
{
    return ReadNumberWithin(text.GetString(), value, -limit, limit);
}

// The leading integer of the text; false for none and for one beyond [low, high].
bool Integer(const CString& text, int& value, int low = std::numeric_limits<int>::min(),
             int high = std::numeric_limits<int>::max())
{
    return ReadIntegerWithin(text.GetString(), value, low, high);
}

// The numbers of args[first] on; false when one does not read within [-limit, limit].
bool Numbers(const CStringArray& args, INT_PTR first, float* values, int n, double limit)
{
    // The caller must have checked the argument count, since args[first + k] is not tested here.
    // Values before a failing one are already written, so callers pass locals that they discard on
    // failure.
    for (int k = 0; k < n; ++k) {
        double v;
        if (!Number(args[first + k], v, limit))
            return false;
        values[k] = float(v);
    }
    return true;
}

// A finite value in the field's type, held to the type's range.
template <class T>
T Saturated(double value)
{
    // The clamp comes before the cast because converting a double outside the target's range is
    // undefined. Integer fields lose the fraction: 2.7 becomes 2. lowest() is needed because min()
    // of a floating type is its smallest positive value.
    return static_cast<T>(
        std::clamp(value, double(std::numeric_limits<T>::lowest()), double(std::numeric_limits<T>::max())));
}

void SetLabel(CParm& p, const char* text)
{
    // Clearing the whole field and copying one character less than its size keeps the label
    // terminated; a longer text is cut.
    std::memset(p.label, 0, sizeof p.label);
    std::strncpy(p.label, text, sizeof p.label - 1);
}

// A new entry of an element named by the symbol, labelled with it.
CParm EntryFromSymbol(const char* symbol)
{
    CParm p;
    // A negative number from the lookup becomes element 0, which HasDummyAtom in jobscript.cpp
    // counts as a dummy atom.
    p.element = BYTE(std::max(0, ElementSymbolToNumber(symbol)));
    SetLabel(p, symbol);
    return p;
}

int ReadConfiguration(CStructure& s, const CStringArray& cfg)
{
    if (cfg.GetSize() < 2)
        return ScriptConfigurationError;
    int code;
    // The first line, a name, is not read; the second must begin with the space group code, as in
    // "100 (P 1)".
    if (std::sscanf(cfg[1].GetString(), "%d", &code) != 1 || !TakeSpaceGroupCode(s, code))
        return ScriptConfigurationError;
    // Two lines are a valid configuration that sets the space group and leaves cell, atoms and
    // bonds alone.
    if (cfg.GetSize() <= 2)
        return 0;
    // WriteJobConfig puts the temperature factor after the six cell values. The seventh slot takes
    // it, but it is not used here, so six numbers are enough.
    float c[7];
    if (ReadCellLine(cfg[2], c) < 6)
        return ScriptConfigurationError;
    s.cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
    s.cell.ComputeMetrics();
    INT_PTR i = 3;
    // The first line that starts with a digit ends the atom list, and i carries on from there into
    // the bond loop. Atom lines therefore cannot follow bond lines.
    for (; i < cfg.GetSize() && !StartsWithDigit(cfg[i]); ++i) {
        ConfigurationAtom atom;
        if (!ReadConfigurationAtom(cfg[i], atom))
            return ScriptConfigurationError;
        CParm p = EntryFromSymbol(atom.symbol);
        SetWyckoffFromWord(p, atom.wyckoff);
        p.charge = PlausibleCharge(atom.charge);
        std::copy_n(atom.xyz, 3, p.xyz);
        p.occupancy = atom.occupancy;
        // The fix flags live in the upper four bits and the lower four are kept: fix 5 on flags
        // 0x02 gives 0x52. FixFlags in jobscript.cpp shifts them back.
        if (atom.fix != 0)
            p.engineFlags = BYTE((p.engineFlags & 0x0F) | (atom.fix << 4));
        // Bodies are numbered from 1 in the file and from 0 in the entry; 0 stands for no body, so
        // the new entry's index stays as it is.
        if (atom.rigid != 0)
            p.rigidBodyIndex = SHORT(atom.rigid - 1);
        s.parms.sites.Add(p);
    }
    for (; i < cfg.GetSize(); ++i) {
        CConn conn;
        if (!ReadBondLine(cfg[i], conn))
            return ScriptConfigurationError;
        s.conns.conns.Add(conn);
    }
    return 0;
}

int ReadSpaceGroupFile(CStructure& s, const CStringArray& lines)
{
    // The first line that is not blank decides and later ones are not looked at. A text of blank
    // lines, or an empty one, leaves the space group unchanged without an error.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString text = lines[i];
        if (text.Trim().IsEmpty())
            continue;
        int code;
        if (std::sscanf(text.GetString(), "%d", &code) != 1 || !TakeSpaceGroupCode(s, code))
            return ScriptSpaceGroupError;
        // Code 100 is P 1, for which no space group file is needed, so WriteJobScript will write
        // its spacegroup line for higher codes only.
        s.diff42.useSpaceGroup = code > 100 ? 1 : 0;
        return 0;
    }
    return 0;
}

// The set() lines the expert parameters do not take: the first name found anywhere in the line
// decides, as the program has always read them.
int ReadSetting(CStructure& s, const CString& line, const CStringArray& args, ScriptState& state)
{
    CDiff42& job = s.diff42;
    CPowder& pattern = s.powder;
    const INT_PTR count = args.GetSize();
    // args[0] is the setting's name, so a setting with one value has a count of 2.
    auto has = [&](const char* name) { return line.Find(name) >= 0; };
    // Stores the value when it lies in [low, high].
    auto ranged = [&](auto& field, double low, double high) {
        // The limits are tested on the double, before any narrowing, and a failing value leaves
        // the field untouched.
        double v;
        if (count != 2 || !Number(args[1], v) || v < low || v > high)
            return ScriptError;
        field = Saturated<std::remove_reference_t<decltype(field)>>(v);
        return 0;
    };
    // The quality 1 to 10, ignored when it is none.
    auto quality = [&](int& field) {
        int q;
        if (count == 2 && Integer(args[1], q, 1, 10))
            field = q;
        return 0;
    };
    // A bound for settings without a real limit; Saturated then holds the value to the field's
    // type.
    constexpr double Any = 1e300;

    if (has("cell")) {
        float c[6];
        if (count != 7 || !Numbers(args, 1, c, 6, StructureValueLimit))
            return ScriptError;
        s.cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
        // A cell given by the script has no standard deviations, so those of an earlier cell must
        // not stay beside it.
        s.cell.esdA = s.cell.esdB = s.cell.esdC = Unset;
        s.cell.esdAlpha = s.cell.esdBeta = s.cell.esdGamma = Unset;
        s.cell.ComputeMetrics();
        return 0;
    }
    if (has("radiation")) {
        int r;
        // The last digit is the radiation kind, 0 to 2, so 12 and 32 pass while 13 is refused. Job
        // and pattern get the same code.
        if (count != 2 || !Integer(args[1], r, 0, 32) || r % 10 > 2)
            return ScriptError;
        job.radiationCode = pattern.radiationCode = SHORT(r);
        return 0;
    }
    if (has("lambda")) {
        if (const int bits = ranged(pattern.lambda1, -Any, Any))
            return bits;
        // A single wavelength replaces whatever pair or preset the pattern held.
        pattern.lambda2 = Unset;
        pattern.radiationWave = 0;
        return 0;
    }
    if (has("resolution"))
        return ranged(job.resolution, -Any, Any);
    if (has("background"))
        return ranged(job.background, 0, 100);
    if (has("tempfact"))
        return ranged(job.tempFactor, 0, 100);
    if (has("2thetamin"))
        return ranged(job.twoThetaMin, 2, 180);
    if (has("2thetamax"))
        return ranged(job.twoThetaMax, 2, 180);
    if (has("pdfquality"))
        return quality(state.pdfQuality);
    if (has("dumscatter")) {
        double values[9];
        if (count != 10)
            return ScriptError;
        for (int k = 0; k < 9; ++k)
            if (!Number(args[k + 1], values[k]))
                return ScriptError;
        // The kind of radiation set so far chooses the target, so the radiation line has to come
        // before this one. For neutrons just the first value is kept, though nine must still read.
        switch (job.radiationCode % 10) {
        case 2:
            std::copy_n(values, 9, job.dummyScatterElectron);
            break;
        case 1:
            job.dummyScatterNeutron = values[0];
            break;
        default:
            std::copy_n(values, 9, job.dummyScatterXray);
            break;
        }
        return 0;
    }
    if (has("pottype")) {
        int type = 0;
        if (const int bits = ranged(type, 2, 4))
            return bits;
        // Reverses the numbering of WriteJobScript: 2 gives kind 1, 4 gives kind 3 and 3 gives
        // kind 0.
        job.potentialKind = BYTE(type == 4 ? 3 : type == 2 ? 1 : 0);
        return 0;
    }
    if (has("simpreppot_uses_charges"))
        return ranged(job.repulsionUsesCharges, 0, 1);
    if (has("potquality"))
        return quality(state.potQuality);
    if (has("cfweight")) {
        const int bits = ranged(job.cfWeight, 0, 1);
        // Stays set once a valid weight was read, even if a later cfweight line fails, so that the
        // default does not overwrite it.
        state.cfWeightSet = state.cfWeightSet || bits == 0;
        return bits;
    }
    if (has("optspeed"))
        return ranged(job.optSpeed, 1, 10);
    if (has("writestep")) {
        double v;
        if (count == 2 && !Number(args[1], v))
            return ScriptError;
        // Without exactly one value the line is passed over and the step stays as it was.
        if (count == 2)
            job.writeStep = Saturated<LONG>(v);
        return 0;
    }
    if (has("tinit"))
        return ranged(job.tInit, 1e-7, 100000);
    if (has("seed"))
        return ranged(job.seed, 1, Any);
    // Must stay the last test: a single letter is found in any line that holds a z, so an earlier
    // place would take settings meant for other names.
    if (has("z")) {
        double z;
        if (count != 2 || !Number(args[1], z))
            return ScriptError;
        // A z below 1 is stored as 1 and still reported as an error, so the later multiplication
        // has a usable factor.
        job.zValue = Saturated<SHORT>(z >= 1 ? z : 1);
        return z >= 1 ? 0 : ScriptError;
    }
    return 0;
}

int ReadRigidBody(CStructure& s, bool placed, const CStringArray& args, const CString& fileName, const char* folder)
{
    const INT_PTR count = args.GetSize();
    // A placed body needs file, anchor atom, three coordinates and the fix flag, with the rotation
    // flag optional; a free one has file and copies.
    if (placed ? count < 6 : count != 2)
        return ScriptError;
    CString name = args[0];
    if (name.ReverseFind('.') >= 0)
        name = name.Left(name.ReverseFind('.'));
    CStringArray lines;
    ReadTextFileLines(lines, CString(folder ? folder : "") + fileName);
    CDiff42Rigid body;
    if (placed) {
        // The anchor atom's number from 1 is checked before it becomes an index.
        float position[3];
        int anchor, fix, rotate = 0;
        if (!Integer(args[1], anchor, 0, std::numeric_limits<int>::max()) ||
            !Numbers(args, 2, position, 3, StructureValueLimit) || !Integer(args[5], fix) ||
            (count > 6 && !Integer(args[6], rotate)))
            return ScriptError;
        body.ReadMoleculeText(lines, name.Left(RigidNameSize - 1), 1, anchor - 1, position, fix, rotate);
    } else {
        int copies;
        if (!Integer(args[1], copies, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max()))
            return ScriptError;
        // The anchor index -1 marks a body without a position, whose atoms AddRigidBodyParms
        // leaves unplaced.
        body.ReadMoleculeText(lines, name.Left(RigidNameSize - 1), copies, -1, nullptr, 0, 0);
    }
    s.diff42.rigidBodies.Add(body);
    return 0;
}

int ReadLine(CStructure& s, const CString& original, const CStringArray& cfg, const CStringArray& data,
             const CStringArray& potential, const CStringArray& spaceGroup, const char* folder, ScriptState& state)
{
    // Commands and settings are compared in lower case; the original is kept for the molecule
    // file's name.
    CString line = original;
    line.MakeLower();
    auto starts = [&](const char* command) { return line.Left(int(std::strlen(command))) == command; };
    CStringArray args;
    SplitArgumentList(line.GetString(), args, FALSE);
    const INT_PTR count = args.GetSize();
    CDiff42& job = s.diff42;
    CPowder& pattern = s.powder;

    if (starts("loadcfg"))
        return ReadConfiguration(s, cfg);
    if (starts("loadpdiffexp")) {
        job.dataKind = 0;
        if (count != 1)
            return ScriptPatternError;
        const int result = pattern.LoadDiffractionData(data, -1, &s.cell, &s.symmetry, pattern.lambda1, TRUE, 0, 0);
        // -12 and -13 have their own error bit, so the range of pattern errors stops at -11.
        if (result >= -11 && result <= 0)
            return ScriptPatternError;
        return result == -12 || result == -13 ? ScriptZeroIntensities : 0;
    }
    if (starts("loadpksexp")) {
        job.dataKind = 0;
        return pattern.LoadDiffractionData(data, 'B', nullptr, nullptr, Unset, TRUE, 0, 0) < 1 ? ScriptPatternError : 0;
    }
    if (starts("loadfhklexp")) {
        job.dataKind = 1;
        int letter = 'E';
        int kind = 0;
        // A kind that is missing, unreadable or other than 1 and 2 is read as 'E'.
        if (count == 2 && Integer(args[1], kind))
            letter = kind == 1 ? 'C' : kind == 2 ? 'J' : 'E';
        const int result = pattern.LoadDiffractionData(data, letter, &s.cell, &s.symmetry, pattern.lambda1, TRUE, 0, 0);
        if (result == -16)
            return ScriptRedundantReflections;
        return result < 1 ? ScriptReflectionError : 0;
    }
    if (starts("loadpotdat"))
        return job.ReadPotentialLines(potential) == 0 ? ScriptPotentialError : 0;
    if (starts("spacegroup"))
        return ReadSpaceGroupFile(s, spaceGroup);
    if (starts("set")) {
        // The expert parameters get the first look at a set line; ReadSetting sees just what they
        // decline. The object exists here because ReadJobScript creates it before the loop.
        if (job.extraParams->ReadSetLine(line.GetString())) {
            state.expertUsed = true;
            return 0;
        }
        return ReadSetting(s, line, args, state);
    }
    if (starts("newatoms")) {
        // Charge and count are read by separate calls because their limits differ.
        float values[2];
        if (count != 3 || !Numbers(args, 1, values, 1, ChargeLimit) ||
            !Numbers(args, 2, values + 1, 1, FreeAtomCountLimit))
            return ScriptError;
        CParm p = EntryFromSymbol(args[0].GetString());
        p.charge = PlausibleCharge(values[0]);
        p.occupancy = values[1];
        state.freeEntries.Add(p);
        return 0;
    }
    if (starts("placeatom")) {
        float charge;
        CParm p = EntryFromSymbol(args[0].GetString());
        int fix;
        if (count != 7 || !Numbers(args, 1, &charge, 1, ChargeLimit) ||
            !Numbers(args, 3, p.xyz, 3, StructureValueLimit) || !Integer(args[6], fix, 0, 15))
            return ScriptError;
        p.charge = PlausibleCharge(charge);
        p.SetWyckoffFromText(args[2].GetString());
        if (fix != 0)
            p.engineFlags = BYTE((p.engineFlags & 0x0F) | (fix << 4));
        // The line carries no occupancy, so a placed atom counts as fully occupied.
        p.occupancy = 1.0f;
        state.placedEntries.Add(p);
        return 0;
    }
    if (starts("newrigid") || starts("placerigid")) {
        // The molecule file keeps the case the script gives it.
        CStringArray written;
        SplitArgumentList(original.GetString(), written, FALSE);
        return ReadRigidBody(s, starts("placerigid"), args, written.GetSize() > 0 ? written[0] : CString(), folder);
    }
    if (starts("loopend")) {
        // The end of the loop is compared with the seed read so far: after set(seed,5), loopend(3)
        // is an error and loopend(5) is accepted.
        int n;
        if (count != 1 || !Integer(args[0], n, 1, std::numeric_limits<int>::max()) || n < job.seed)
            return ScriptError;
        job.runCount = n;
        return 0;
    }
    // Commands without data, such as loopstart, optimize, refine and calccost, end here without an
    // error.
    return 0;
}

}  // namespace

int ReadJobScript(CStructure& s, const CStringArray& script, const CStringArray& configuration,
                  const CStringArray& data, const CStringArray& potential, const CStringArray& spaceGroup,
                  const char* moleculeFolder)
{
    CDiff42& job = s.diff42;
    CPowder& pattern = s.powder;
    // The wavelength used when a loading line comes before any set(lambda,...).
    pattern.lambda1 = 1.540598f;
    pattern.lambda2 = Unset;
    std::fill_n(job.dummyScatterXray, 9, 0.0);
    std::fill_n(job.dummyScatterElectron, 9, 0.0);
    job.dummyScatterNeutron = 0.0;
    const bool hadExpert = job.extraParams != nullptr;
    // ReadLine calls ReadSetLine without testing the pointer, so an object must exist during the
    // loop.
    if (!hadExpert)
        job.extraParams = std::make_unique<CDiff42ExtraParams>();
    ScriptState state;

    int bits = 0;
    for (INT_PTR i = 0; i < script.GetSize() && !(bits & ScriptStoppingBits); ++i) {
        CString line = script[i];
        // The comment is cut before the blanks are trimmed, so a line holding just a comment
        // becomes empty and is skipped. The trimming also lets ReadLine find the command at the
        // first character.
        if (line.Find('#') >= 0)
            line = line.Left(line.Find('#'));
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        bits |= ReadLine(s, line, configuration, data, potential, spaceGroup, moleculeFolder, state);
    }

    // An unset limit is negative and leaves the pattern's own range in place.
    if (job.twoThetaMin >= 0)
        pattern.twoThetaMin = job.twoThetaMin;
    if (job.twoThetaMax >= 0)
        pattern.twoThetaMax = job.twoThetaMax;
    // Keeps the range at least one degree wide: a minimum of 40 with a maximum of 30 gives 40 to
    // 41.
    if (pattern.twoThetaMax < pattern.twoThetaMin + 1)
        pattern.twoThetaMax = pattern.twoThetaMin + 1;
    // No line has given a space group, so P 1 is taken.
    if (s.symmetry.code == 0)
        TakeSpaceGroupCode(s, 100);
    for (INT_PTR i = 0; i < state.freeEntries.GetSize(); ++i) {
        CParm p = state.freeEntries[i];
        // A count of 2 with z 4 becomes 8. FreeAtomCountLimit keeps the product within 32 bits:
        // 65535 times the largest SHORT, 32767, is 2147385345.
        if (job.zValue > 1)
            p.occupancy *= job.zValue;
        s.parms.sites.Add(p);
    }
    s.parms.sites.Append(state.placedEntries);
    // Comes last because it places atoms through the final cell and makes labels unique against
    // the entries already listed. The list order is thus configuration, free, placed, then rigid
    // body atoms.
    if (job.rigidBodies.GetSize() > 0)
        AddRigidBodyParms(s);
    // Parameters the structure already had are kept, even when the script used none.
    if (!hadExpert && !state.expertUsed)
        job.extraParams.reset();
    // The default weight applies only when the script gave neither a valid weight nor a valid
    // quality.
    if (!state.cfWeightSet && state.pdfQuality == -1 && state.potQuality == -1)
        job.cfWeight = 0.5f;
    return bits;
}
