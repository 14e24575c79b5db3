#include "jobscriptreader.h"

#include "configurationlines.h"
#include "jobscript.h"

#include "model/base/arguments.h"
#include "model/base/elements.h"
#include "model/structure.h"

#include "platform/core/file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

constexpr float Unset = -999.0f;

// What the reading keeps besides the structure.
struct ScriptState {
    CArray<CParm> freeEntries;
    CArray<CParm> placedEntries;
    int pdfQuality = -1;
    int potQuality = -1;
    bool cfWeightSet = false;
    bool expertUsed = false;
};

double Number(const CString& text)
{
    return std::strtod(text.GetString(), nullptr);
}

// The value in the field's type, held to the type's range.
template <class T>
T Saturated(double value)
{
    if constexpr (std::is_integral_v<T>) {
        value = std::clamp(value, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()));
    }
    return static_cast<T>(value);
}

int Integer(const CString& text)
{
    return int(std::strtol(text.GetString(), nullptr, 10));
}

void SetLabel(CParm& p, const char* text)
{
    std::memset(p.label, 0, sizeof p.label);
    std::strncpy(p.label, text, sizeof p.label - 1);
}

// A new entry of an element named by the symbol, labelled with it.
CParm EntryFromSymbol(const char* symbol)
{
    CParm p;
    p.element = BYTE(std::max(0, ElementSymbolToNumber(symbol)));
    SetLabel(p, symbol);
    return p;
}

int ReadConfiguration(CStructure& s, const CStringArray& cfg)
{
    if (cfg.GetSize() < 2)
        return ScriptConfigurationError;
    int code;
    if (std::sscanf(cfg[1].GetString(), "%d", &code) != 1 || !TakeSpaceGroupCode(s, code))
        return ScriptConfigurationError;
    if (cfg.GetSize() <= 2)
        return 0;
    float c[6];
    if (std::sscanf(cfg[2].GetString(), "%f %f %f %f %f %f", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) != 6)
        return ScriptConfigurationError;
    s.cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
    s.cell.ComputeMetrics();
    INT_PTR i = 3;
    for (; i < cfg.GetSize() && !StartsWithDigit(cfg[i]); ++i) {
        char symbol[64], wyckoff[64];
        float charge, x, y, z, occupancy = 1.0f;
        int fix = 0, rigid = 0;
        const int n = std::sscanf(cfg[i].GetString(), "%63s %f %63s %f %f %f %f %d %d", symbol, &charge, wyckoff, &x,
                                  &y, &z, &occupancy, &fix, &rigid);
        if (n < 6)
            return ScriptConfigurationError;
        CParm p = EntryFromSymbol(symbol);
        SetWyckoffFromWord(p, wyckoff);
        p.charge = charge;
        p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
        p.occupancy = n >= 7 ? occupancy : 1.0f;
        if (n >= 8 && fix != 0)
            p.engineFlags = BYTE((p.engineFlags & 0x0F) | (fix << 4));
        if (n >= 9 && rigid != 0)
            p.rigidBodyIndex = SHORT(rigid - 1);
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
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString text = lines[i];
        if (text.Trim().IsEmpty())
            continue;
        int code;
        if (std::sscanf(text.GetString(), "%d", &code) != 1 || !TakeSpaceGroupCode(s, code))
            return ScriptSpaceGroupError;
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
    auto has = [&](const char* name) { return line.Find(name) >= 0; };
    auto value = [&] { return Number(args[1]); };
    // Stores the value when it lies in [low, high].
    auto ranged = [&](auto& field, double low, double high) {
        if (count != 2)
            return ScriptError;
        const double v = value();
        if (v < low || v > high)
            return ScriptError;
        field = Saturated<std::remove_reference_t<decltype(field)>>(v);
        return 0;
    };
    constexpr double Any = 1e300;

    if (has("cell")) {
        if (count != 7)
            return ScriptError;
        s.cell.SetParameters(float(Number(args[1])), float(Number(args[2])), float(Number(args[3])),
                             float(Number(args[4])), float(Number(args[5])), float(Number(args[6])));
        s.cell.esdA = s.cell.esdB = s.cell.esdC = Unset;
        s.cell.esdAlpha = s.cell.esdBeta = s.cell.esdGamma = Unset;
        s.cell.ComputeMetrics();
        return 0;
    }
    if (has("radiation")) {
        if (count != 2)
            return ScriptError;
        const int r = Integer(args[1]);
        if (r < 0 || r % 10 > 2 || r / 10 > 3)
            return ScriptError;
        job.radiationCode = pattern.radiationCode = SHORT(r);
        return 0;
    }
    if (has("lambda")) {
        if (count != 2)
            return ScriptError;
        pattern.lambda1 = float(value());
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
    if (has("pdfquality")) {
        if (count == 2 && Integer(args[1]) >= 1 && Integer(args[1]) <= 10)
            state.pdfQuality = Integer(args[1]);
        return 0;
    }
    if (has("dumscatter")) {
        if (count != 10)
            return ScriptError;
        switch (job.radiationCode % 10) {
        case 2:
            for (int k = 0; k < 9; ++k)
                job.dummyScatterElectron[k] = Number(args[k + 1]);
            break;
        case 1:
            job.dummyScatterNeutron = Number(args[1]);
            break;
        default:
            for (int k = 0; k < 9; ++k)
                job.dummyScatterXray[k] = Number(args[k + 1]);
            break;
        }
        return 0;
    }
    if (has("pottype")) {
        int type = 0;
        if (const int bits = ranged(type, 2, 4))
            return bits;
        job.potentialKind = BYTE(type == 4 ? 3 : type == 2 ? 1 : 0);
        return 0;
    }
    if (has("simpreppot_uses_charges"))
        return ranged(job.repulsionUsesCharges, 0, 1);
    if (has("potquality")) {
        if (count == 2 && Integer(args[1]) >= 1 && Integer(args[1]) <= 10)
            state.potQuality = Integer(args[1]);
        return 0;
    }
    if (has("cfweight")) {
        const int bits = ranged(job.cfWeight, 0, 1);
        state.cfWeightSet = state.cfWeightSet || bits == 0;
        return bits;
    }
    if (has("optspeed"))
        return ranged(job.optSpeed, 1, 10);
    if (has("writestep")) {
        if (count == 2)
            job.writeStep = Saturated<LONG>(value());
        return 0;
    }
    if (has("tinit"))
        return ranged(job.tInit, 1e-7, 100000);
    if (has("seed"))
        return ranged(job.seed, 1, Any);
    if (has("z")) {
        if (count != 2)
            return ScriptError;
        const double z = value();
        job.zValue = Saturated<SHORT>(z >= 1 ? z : 1);
        return z >= 1 ? 0 : ScriptError;
    }
    return 0;
}

int ReadRigidBody(CStructure& s, bool placed, const CStringArray& args, const CString& fileName, const char* folder)
{
    const INT_PTR count = args.GetSize();
    if (placed ? count < 6 : count != 2)
        return ScriptError;
    CString name = args[0];
    if (name.ReverseFind('.') >= 0)
        name = name.Left(name.ReverseFind('.'));
    CStringArray lines;
    CStdioFile file;
    if (file.Open(CString(folder ? folder : "") + fileName, CFile::modeRead | CFile::typeText)) {
        CString line;
        while (file.ReadString(line))
            lines.Add(line);
    }
    CDiff42Rigid body;
    if (placed) {
        const float position[3] = {float(Number(args[2])), float(Number(args[3])), float(Number(args[4]))};
        body.ReadMoleculeText(lines, name.Left(RigidNameSize - 1), 1, Integer(args[1]) - 1, position, Integer(args[5]),
                              count > 6 ? Integer(args[6]) : 0);
    } else {
        body.ReadMoleculeText(lines, name.Left(RigidNameSize - 1), Integer(args[1]), -1, nullptr, 0, 0);
    }
    s.diff42.rigidBodies.Add(body);
    return 0;
}

int ReadLine(CStructure& s, const CString& original, const CStringArray& cfg, const CStringArray& data,
             const CStringArray& potential, const CStringArray& spaceGroup, const char* folder, ScriptState& state)
{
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
        if (count == 2)
            letter = Integer(args[1]) == 1 ? 'C' : Integer(args[1]) == 2 ? 'J' : 'E';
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
        if (job.extraParams->ReadSetLine(line.GetString())) {
            state.expertUsed = true;
            return 0;
        }
        return ReadSetting(s, line, args, state);
    }
    if (starts("newatoms")) {
        if (count != 3)
            return ScriptError;
        CParm p = EntryFromSymbol(args[0].GetString());
        p.charge = float(Number(args[1]));
        p.occupancy = float(Number(args[2]));
        state.freeEntries.Add(p);
        return 0;
    }
    if (starts("placeatom")) {
        if (count != 7)
            return ScriptError;
        CParm p = EntryFromSymbol(args[0].GetString());
        p.charge = float(Number(args[1]));
        p.SetWyckoffFromText(args[2].GetString());
        for (int k = 0; k < 3; ++k)
            p.xyz[k] = float(Number(args[3 + k]));
        if (const int fix = Integer(args[6]))
            p.engineFlags = BYTE((p.engineFlags & 0x0F) | (fix << 4));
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
        if (count != 1)
            return ScriptError;
        const int n = Integer(args[0]);
        if (n < 1 || n < job.seed)
            return ScriptError;
        job.runCount = n;
        return 0;
    }
    return 0;
}

}  // namespace

int ReadJobScript(CStructure& s, const CStringArray& script, const CStringArray& configuration,
                  const CStringArray& data, const CStringArray& potential, const CStringArray& spaceGroup,
                  const char* moleculeFolder)
{
    CDiff42& job = s.diff42;
    CPowder& pattern = s.powder;
    pattern.lambda1 = 1.540598f;
    pattern.lambda2 = Unset;
    std::fill_n(job.dummyScatterXray, 9, 0.0);
    std::fill_n(job.dummyScatterElectron, 9, 0.0);
    job.dummyScatterNeutron = 0.0;
    const bool hadExpert = job.extraParams != nullptr;
    if (!hadExpert)
        job.extraParams = std::make_unique<CDiff42ExtraParams>();
    ScriptState state;

    int bits = 0;
    for (INT_PTR i = 0; i < script.GetSize() && !(bits & ScriptStoppingBits); ++i) {
        CString line = script[i];
        if (line.Find('#') >= 0)
            line = line.Left(line.Find('#'));
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        bits |= ReadLine(s, line, configuration, data, potential, spaceGroup, moleculeFolder, state);
    }

    if (job.twoThetaMin >= 0)
        pattern.twoThetaMin = job.twoThetaMin;
    if (job.twoThetaMax >= 0)
        pattern.twoThetaMax = job.twoThetaMax;
    if (pattern.twoThetaMax < pattern.twoThetaMin + 1)
        pattern.twoThetaMax = pattern.twoThetaMin + 1;
    if (s.symmetry.code == 0)
        TakeSpaceGroupCode(s, 100);
    for (INT_PTR i = 0; i < state.freeEntries.GetSize(); ++i) {
        CParm p = state.freeEntries[i];
        if (job.zValue > 1)
            p.occupancy *= job.zValue;
        s.parms.sites.Add(p);
    }
    s.parms.sites.Append(state.placedEntries);
    if (job.rigidBodies.GetSize() > 0)
        AddRigidBodyParms(s);
    if (!hadExpert && !state.expertUsed)
        job.extraParams.reset();
    if (!state.cfWeightSet && state.pdfQuality == -1 && state.potQuality == -1)
        job.cfWeight = 0.5f;
    return bits;
}
