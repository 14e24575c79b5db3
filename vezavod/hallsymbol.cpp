/*
 * Expands a Hall symbol into the full list of its symmetry operators by integer arithmetic. The
 * text is cut into a lattice letter and matrix tokens, and ParseMatrix turns each token into a
 * generator, handing its order and axis on to the next. The generators are multiplied until no new
 * operation appears, with Representative reducing each product so that operations differing by a
 * centring translation count as one. The origin shift comes last, on the finished group.
 */
#include "hallsymbol.h"

#include "symmetryoperations.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using Operation = SymmetryOperations::Operation;
using Rotation = std::array<int, 9>;
// A 24th keeps the translations whole numbers: a half is 12, a quarter 6, a sixth 4 and a twelfth
// of origin shift 2.
constexpr int Whole = 24;  // translations in 24ths

// Rotations of order 1, 2, 3, 4 and 6 about x, y and z.
Rotation AxisRotation(int order, int axis)
{
    // Rows are the order, columns the axis, each matrix row by row: the threefold about z takes x,
    // y, z to -y, x-y, z. Orders 3 and 6 are written for hexagonal axes.
    static const Rotation rotations[5][3] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {{1, 0, 0, 0, 0, -1, 0, 1, -1}, {-1, 0, 1, 0, 1, 0, -1, 0, 0}, {0, -1, 0, 1, -1, 0, 0, 0, 1}},
        {{1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, -1, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        {{1, 0, 0, 0, 1, -1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, -1, 0, 1}, {1, -1, 0, 1, 0, 0, 0, 0, 1}},
    };
    // Order 5 does not exist, so 6 takes the fifth row; ParseMatrix lets no other order through.
    const int index = order == 6 ? 4 : order - 1;
    return rotations[index][axis];
}

// The twofold rotations about a face diagonal: ' (b-c, a-c, a-b) and " (b+c, a+c, a+b) of the
// axis of the matrix before.
Rotation DiagonalRotation(bool doublePrime, int precedingAxis)
{
    static const Rotation prime[3] = {
        {-1, 0, 0, 0, 0, -1, 0, -1, 0}, {0, 0, -1, 0, -1, 0, -1, 0, 0}, {0, -1, 0, -1, 0, 0, 0, 0, -1}};
    static const Rotation doubled[3] = {
        {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, -1, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1}};
    return (doublePrime ? doubled : prime)[precedingAxis];
}

// A lattice letter with its type code and its translations in 24ths, the zero translation
// included.
struct Centring {
    char letter;
    int type;
    std::vector<std::array<int, 3>> translations;
};

// Looks a letter up in either case. The result points into a static table and stays valid; null
// means an unknown letter.
const Centring* CentringOf(char letter)
{
    static const Centring centrings[] = {
        {'P', 1, {{0, 0, 0}}},
        {'A', 3, {{0, 0, 0}, {0, 12, 12}}},
        {'B', 4, {{0, 0, 0}, {12, 0, 12}}},
        {'C', 5, {{0, 0, 0}, {12, 12, 0}}},
        {'I', 6, {{0, 0, 0}, {12, 12, 12}}},
        {'R', 7, {{0, 0, 0}, {16, 8, 8}, {8, 16, 16}}},
        {'F', 2, {{0, 0, 0}, {0, 12, 12}, {12, 0, 12}, {12, 12, 0}}},
    };
    for (const Centring& c : centrings)
        if (c.letter == std::toupper(static_cast<unsigned char>(letter)))
            return &c;
    return nullptr;
}

// The representative of an operation's coset of the centring translations.
Operation Representative(const Operation& op, const Centring& centring)
{
    Operation best = op;
    for (const std::array<int, 3>& t : centring.translations) {
        Operation shifted = op;
        for (size_t r = 0; r < 3; ++r)
            shifted[9 + r] = (op[9 + r] + t[r]) % Whole;
        best = std::min(best, shifted);
    }
    return best;
}

// One matrix symbol ("2", "-4bd", "61", "2\"", "3*") with the order and axis of the one before;
// false for a text that is none.
bool ParseMatrix(const std::string& token, int position, int& precedingOrder, int& precedingAxis, Operation& op)
{
    size_t at = 0;
    const bool improper = token[at] == '-';
    at += improper ? 1 : 0;
    // A lone '-' ends here too, since nothing follows the sign.
    if (at >= token.size() || std::string_view("12346").find(token[at]) == std::string_view::npos)
        return false;
    const int order = token[at++] - '0';
    int axis = -1;  // 0 x, 1 y, 2 z, 3 ', 4 ", 5 *
    int screw = 0;
    std::array<int, 3> translation{};
    for (; at < token.size(); ++at) {
        const char c = char(std::tolower(static_cast<unsigned char>(token[at])));
        const size_t symbol = std::string_view("xyz'\"*").find(c);
        if (symbol != std::string_view::npos) {
            axis = int(symbol);
            continue;
        }
        // Digits after the order are screw components; the order itself was consumed above.
        if (c >= '1' && c <= '5') {
            screw = c - '0';
            continue;
        }
        static const struct {
            char symbol;
            std::array<int, 3> vector;
        } shifts[] = {{'a', {12, 0, 0}}, {'b', {0, 12, 0}}, {'c', {0, 0, 12}}, {'n', {12, 12, 12}},
                      {'u', {6, 0, 0}},  {'v', {0, 6, 0}},  {'w', {0, 0, 6}},  {'d', {6, 6, 6}}};
        const auto found =
            std::find_if(std::begin(shifts), std::end(shifts), [c](const auto& s) { return s.symbol == c; });
        if (found == std::end(shifts))
            return false;
        // Letters add up: "bd" gives (0, 12, 0) + (6, 6, 6) = (6, 18, 6).
        for (size_t r = 0; r < 3; ++r)
            translation[r] += found->vector[r];
    }
    // The axes a symbol leaves unsaid: c first; a twofold after a two- or fourfold along a, after
    // a three- or sixfold along a-b; a threefold third along the body diagonal.
    if (axis < 0) {
        if (position == 0)
            axis = 2;
        else if (position == 1 && order == 2)
            axis = precedingOrder == 2 || precedingOrder == 4 ? 0 : 3;
        else if (order == 3)
            axis = 5;
        else if (order == 1)
            axis = 2;
        else
            return false;
    }
    Rotation rotation;
    if (axis <= 2) {
        rotation = AxisRotation(order, axis);
        // A screw moves along its own axis by screw/order of the cell: "61" gives 24 * 1 / 6 = 4,
        // a sixth. This needs the axis settled first.
        if (screw > 0)
            translation[size_t(axis)] += Whole * screw / order;
    } else if (axis <= 4) {
        // A face diagonal is defined only relative to an earlier axis, so it cannot open a symbol.
        if (order != 2 || precedingAxis < 0)
            return false;
        rotation = DiagonalRotation(axis == 4, precedingAxis);
    } else {
        // The body diagonal carries only a threefold, the cyclic exchange x, y, z to z, x, y.
        if (order != 3)
            return false;
        rotation = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    }
    // The '-' negates the rotation part only; the translation stays as written.
    for (size_t k = 0; k < 9; ++k)
        op[k] = improper ? -rotation[k] : rotation[k];
    for (size_t r = 0; r < 3; ++r)
        op[9 + r] = ((translation[r] % Whole) + Whole) % Whole;
    // The next token's unsaid axis depends on these two. A face diagonal leaves the axis as it
    // was, so a later one still refers to the same principal axis.
    precedingOrder = order;
    // A face diagonal after the body diagonal is one perpendicular to c (rhombohedral axes).
    if (axis <= 2 || (axis == 5 && precedingAxis < 0))
        precedingAxis = axis <= 2 ? axis : 2;
    return true;
}

}  // namespace

int OperatorsOfHallSymbol(std::string_view symbol, float (*operators)[12], int& latticeType)
{
    std::vector<std::string> tokens;
    std::string shift;
    const size_t open = symbol.find('(');
    if (open != std::string_view::npos) {
        const size_t close = symbol.find(')', open);
        if (close == std::string_view::npos)
            return 0;
        shift = std::string(symbol.substr(open + 1, close - open - 1));
        symbol = symbol.substr(0, open);
    }
    std::string word;
    // The added blank closes the last word; an underscore separates like a blank.
    for (char c : std::string(symbol) + " ") {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '_') {
            if (!word.empty())
                tokens.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // One lattice token and one to four matrices.
    if (tokens.size() < 2 || tokens.size() > 5)
        return 0;
    const bool centric = tokens[0][0] == '-';
    if (tokens[0].size() != (centric ? 2u : 1u))
        return 0;
    const Centring* centring = CentringOf(tokens[0].back());
    if (!centring)
        return 0;

    std::vector<Operation> generators;
    int precedingOrder = 0;
    int precedingAxis = -1;
    for (size_t i = 1; i < tokens.size(); ++i) {
        Operation op;
        if (!ParseMatrix(tokens[i], int(i - 1), precedingOrder, precedingAxis, op))
            return 0;
        generators.push_back(op);
    }
    // The inversion is one more generator, not a doubling afterwards, so the closure finds its
    // products with the others.
    if (centric)
        generators.push_back({-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0});

    // The closure under products, one representative of each coset of the centrings.
    std::vector<Operation> group{Representative({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, *centring)};
    // The list grows while it is walked, hence the index: each operation found is itself
    // multiplied by every generator, and the loop ends when a pass over the last one adds nothing.
    for (size_t i = 0; i < group.size(); ++i) {
        for (const Operation& g : generators) {
            const Operation product = Representative(SymmetryOperations::Product(group[i], g), *centring);
            if (std::find(group.begin(), group.end(), product) != group.end())
                continue;
            // The caller's array holds 48 operators, so a larger group is given up before anything
            // is written to it.
            if (group.size() >= size_t(MaxHallOperators))
                return 0;
            group.push_back(product);
        }
    }

    // The origin shift v in twelfths: each operation becomes (W | t + (I - W) v).
    int v[3] = {0, 0, 0};
    if (!shift.empty()) {
        char rest = 0;
        // The trailing %c catches surplus text: "0 0 1 x" converts four items and is refused, as
        // are fewer than three numbers.
        if (std::sscanf(shift.c_str(), "%d %d %d %c", &v[0], &v[1], &v[2], &rest) != 3)
            return 0;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        Operation& op = group[i];
        for (size_t r = 0; r < 3; ++r) {
            // Twice a twelfth is a 24th. With the shift (0 0 1) the inversion's z becomes 0 + 2 +
            // 2 = 4, a sixth; the identity stays unshifted.
            int t = op[9 + r] + 2 * v[r];
            for (size_t k = 0; k < 3; ++k)
                t -= op[3 * r + k] * 2 * v[k];
            op[9 + r] = ((t % Whole) + Whole) % Whole;
        }
        SymmetryOperations::ToMatrix(op, operators[i]);
    }
    latticeType = centring->type;
    return int(group.size());
}
