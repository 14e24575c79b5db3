#include "settingsymbols.h"

#include "centrings.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr size_t SymbolField = 11;
constexpr int Steps = 24;  // translations in 24ths hold every fraction of the tables
constexpr int OriginSteps = 8;

// A symbol without blanks, in capitals: how the readers compare symbols.
std::string Compact(const std::string& text)
{
    std::string compact;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += char(std::toupper(static_cast<unsigned char>(c)));
    return compact;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct TableSetting {
    int code;
    int number;
    std::string choice;
    // The full, short and extended symbol without its choice, and the older names of a double
    // glide plane e by one of its glides (Ccce is also Ccca and Cccb).
    std::vector<std::string> keys;
};

void AddGlideNames(std::vector<std::string>& keys, std::string shortKey)
{
    if (shortKey.size() != 4)
        return;
    for (int normal = 0; normal < 3; ++normal) {
        if (shortKey[size_t(1 + normal)] != 'E')
            continue;
        for (int axis = 0; axis < 3; ++axis)
            if (axis != normal) {
                std::string key = shortKey;
                key[size_t(1 + normal)] = "ABC"[axis];
                keys.push_back(key);
            }
    }
}

// Every setting orvix knows, in the order of its codes.
const std::vector<TableSetting>& Table()
{
    static const std::vector<TableSetting> table = [] {
        std::vector<TableSetting> all;
        OrvixRecord record;
        for (int number = 1; number <= 230; ++number)
            for (int code = 100 * number; record.Fill(code) && record.Code() == code; ++code) {
                const std::string extended = record.ExtendedSymbol();
                TableSetting setting{code,
                                     number,
                                     record.SettingText(),
                                     {Compact(record.FullSymbol()), Compact(record.ShortSymbol()),
                                      Compact(extended.substr(0, extended.find(':')))}};
                AddGlideNames(setting.keys, setting.keys[1]);
                all.push_back(setting);
            }
        return all;
    }();
    return table;
}

bool HexagonalCell(const float* cell)
{
    return std::fabs(cell[3] - 90) < 0.01f && std::fabs(cell[4] - 90) < 0.01f && std::fabs(cell[5] - 120) < 0.01f;
}

// An operator as whole numbers: the rotation, then the translation in 24ths within 0..23.
using IntegerOperator = std::array<int, 12>;

int Wrapped(int steps)
{
    return ((steps % Steps) + Steps) % Steps;
}

// The operators of a code with its centring translations, seen from an origin given in 24ths.
std::set<IntegerOperator> OperatorSet(const OrvixRecord& record, const int* origin)
{
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(record.LatticeType(), centrings);
    std::set<IntegerOperator> set;
    for (int o = 0; o < record.OperatorCount(); ++o) {
        const OrvixRecord::Matrix m = record.Operator(o);
        for (int c = 0; c < centringCount; ++c) {
            IntegerOperator op{};
            for (int r = 0; r < 3; ++r) {
                // t' = t + R o - o for the operator in coordinates from the new origin.
                int t = int(std::lround(double(m[size_t(4 * r + 3)] + centrings[c][r]) * Steps)) - origin[r];
                for (int k = 0; k < 3; ++k) {
                    op[size_t(3 * r + k)] = int(std::lround(m[size_t(4 * r + k)]));
                    t += op[size_t(3 * r + k)] * origin[k];
                }
                op[size_t(9 + r)] = Wrapped(t);
            }
            set.insert(op);
        }
    }
    return set;
}

// The symbols of a setting that fit the field: the short one with blanks (the full one of a
// monoclinic setting), then the full one; H for an R group on hexagonal axes.
std::vector<std::string> CandidateSymbols(const OrvixRecord& record)
{
    const std::string extended = record.ExtendedSymbol();
    std::vector<std::string> symbols;
    for (std::string symbol : {Trimmed(extended.substr(0, extended.find(':'))), record.FullSymbol()}) {
        if (record.SettingText() == "H" && !symbol.empty() && symbol[0] == 'R')
            symbol[0] = 'H';
        if (!symbol.empty() && symbol.size() <= SymbolField)
            symbols.push_back(symbol);
    }
    return symbols;
}

// The symbol of the setting that a reader expands to the operators of record, empty when none does.
std::string SymbolNaming(const OrvixRecord& record, const std::set<IntegerOperator>& operators, const float* cell)
{
    for (const std::string& symbol : CandidateSymbols(record)) {
        OrvixRecord read;
        const int origin[3] = {0, 0, 0};
        if (read.Fill(SymbolReaderCode(symbol, cell)) && OperatorSet(read, origin) == operators)
            return symbol;
    }
    return {};
}

// A point on position w of a record (its expressions at a point of general coordinates) lies on
// position w of other with the same letter after the origin shift: the shift relates the two
// settings as the tables do, not by a translation of the group that exchanges its positions.
bool KeepsWyckoffLetters(const OrvixRecord& own, const OrvixRecord& other, const float* origin)
{
    if (own.WyckoffCount() != other.WyckoffCount())
        return false;
    const float general[3] = {0.1234f, 0.2345f, 0.3456f};
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(other.LatticeType(), centrings);
    for (int w = 0; w < own.WyckoffCount(); ++w) {
        const OrvixRecord::Matrix position = own.WyckoffMatrix(w);
        const OrvixRecord::Matrix target = other.WyckoffMatrix(w);
        float point[3];
        for (int r = 0; r < 3; ++r)
            point[r] = position[size_t(4 * r)] * general[0] + position[size_t(4 * r + 1)] * general[1] +
                       position[size_t(4 * r + 2)] * general[2] + position[size_t(4 * r + 3)] - origin[r];
        bool on = false;
        for (int o = 0; o < other.OperatorCount() && !on; ++o)
            for (int c = 0; c < centringCount && !on; ++c) {
                const OrvixRecord::Matrix op = other.Operator(o);
                float image[3], mapped[3];
                for (int r = 0; r < 3; ++r)
                    image[r] = op[size_t(4 * r)] * point[0] + op[size_t(4 * r + 1)] * point[1] +
                               op[size_t(4 * r + 2)] * point[2] + op[size_t(4 * r + 3)] + centrings[c][r];
                on = true;
                for (int r = 0; r < 3 && on; ++r) {
                    mapped[r] = target[size_t(4 * r)] * image[0] + target[size_t(4 * r + 1)] * image[1] +
                                target[size_t(4 * r + 2)] * image[2] + target[size_t(4 * r + 3)];
                    const double d = double(mapped[r]) - double(image[r]);
                    on = std::fabs(d - std::round(d)) < 1e-4;
                }
            }
        if (!on)
            return false;
    }
    return true;
}

}  // namespace

int SymbolReaderCode(const std::string& symbol, const float* cell)
{
    const size_t colon = symbol.find(':');
    std::string compact = Compact(symbol.substr(0, colon));
    const std::string choice = colon == std::string::npos ? "" : Compact(symbol.substr(colon + 1));
    if (compact.empty())
        return 0;
    std::string axes;
    if (compact[0] == 'H') {
        compact[0] = 'R';
        axes = "H";
    } else if (compact[0] == 'R') {
        axes = HexagonalCell(cell) ? "H" : "R";
    }
    for (const TableSetting& setting : Table()) {
        if (std::find(setting.keys.begin(), setting.keys.end(), compact) == setting.keys.end())
            continue;
        const bool rhombohedral = setting.choice == "H" || setting.choice == "R";
        if (colon != std::string::npos ? Compact(setting.choice) == choice : !rhombohedral || setting.choice == axes)
            return setting.code;
    }
    return 0;
}

std::string CifSettingSymbol(int code, const float* cell)
{
    OrvixRecord own;
    if (code <= 0 || !own.Fill(code) || own.Code() != code)
        return {};
    const int zero[3] = {0, 0, 0};
    const std::set<IntegerOperator> operators = OperatorSet(own, zero);
    const std::string extended = own.ExtendedSymbol();
    // Readers know a choice of origin or of axes after the symbol, not a change of axes.
    const std::string choice = own.SettingText();
    const bool readChoice = choice == "1" || choice == "2" || choice == "H" || choice == "R";
    for (const std::string& symbol :
         {Trimmed(extended.substr(0, extended.find(':'))), own.FullSymbol(), readChoice ? extended : ""}) {
        OrvixRecord read;
        if (!symbol.empty() && read.Fill(SymbolReaderCode(symbol, cell)) && OperatorSet(read, zero) == operators)
            return symbol;
    }
    return {};
}

PdbSetting PdbSettingOfCode(int code, const float* cell)
{
    PdbSetting setting;
    OrvixRecord own;
    if (code <= 0 || !own.Fill(code) || own.Code() != code)
        return setting;
    const int zero[3] = {0, 0, 0};
    setting.symbol = SymbolNaming(own, OperatorSet(own, zero), cell);
    if (!setting.symbol.empty())
        return setting;

    for (const TableSetting& sibling : Table()) {
        OrvixRecord other;
        if (sibling.number != own.Number() || sibling.code == code || !other.Fill(sibling.code))
            continue;
        const std::set<IntegerOperator> target = OperatorSet(other, zero);
        const std::string symbol = SymbolNaming(other, target, cell);
        if (symbol.empty())
            continue;
        // Any shift that keeps the operators gives the same crystal; the one that keeps the
        // Wyckoff letters too is the tables' relation of the two settings.
        bool found = false;
        for (int shift = 0; shift < OriginSteps * OriginSteps * OriginSteps; ++shift) {
            const int eighths[3] = {shift / (OriginSteps * OriginSteps), shift / OriginSteps % OriginSteps,
                                    shift % OriginSteps};
            const int origin[3] = {eighths[0] * Steps / OriginSteps, eighths[1] * Steps / OriginSteps,
                                   eighths[2] * Steps / OriginSteps};
            if (OperatorSet(own, origin) != target)
                continue;
            float fractions[3];
            for (int r = 0; r < 3; ++r)
                fractions[r] = float(eighths[r]) / OriginSteps;
            const bool letters = KeepsWyckoffLetters(own, other, fractions);
            if (!found || letters) {
                setting.symbol = symbol;
                std::copy(fractions, fractions + 3, setting.origin);
                found = true;
            }
            if (letters)
                return setting;
        }
        if (found)
            return setting;
    }
    return setting;
}
