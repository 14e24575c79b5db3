// What the fit program reads: its command file (the reference structures' configuration files and
// the atom-type pairs with their Lennard-Jones parameters and which of them are fitted) and the
// reference structures, each a configuration file in space group P 1 with every atom of its cell.
// The readers take the bytes as they come: a malformed or out-of-range line is an error with its
// line number, never a crash.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <vector>

struct FitPair {
    std::string symbol1, symbol2;
    double charge1 = 0, charge2 = 0;
    double a = 0, c = 0;
    bool aFixed = true, cFixed = true;
};

struct FitCommand {
    std::vector<std::string> references;  // file names inside the fit folder
    std::vector<FitPair> pairs;
};

struct ReferenceAtom {
    std::string symbol;
    double charge = 0;
    std::array<double, 3> fractional{};
};

struct ReferenceStructure {
    std::string name;
    std::array<double, 6> cell{};  // a, b, c in Å, alpha, beta, gamma in degrees
    std::vector<ReferenceAtom> atoms;
};

// The largest reference the fit takes: its energy is quadratic in the atoms of the cell.
constexpr std::size_t MaxReferenceAtoms = 2000;

// False with a message naming the line when the command file is malformed. A pair line that does
// not read (an element without a symbol) is kept out and named in warnings.
bool ReadFitCommand(std::istream& in, FitCommand& command, std::string& error, std::vector<std::string>& warnings);
// False with a message when the configuration has no cell, no atom or a value out of range. The
// positions are taken into the cell; an atom listed again at the same place (an image on a face
// of the cell) counts once.
bool ReadReferenceStructure(std::istream& in, ReferenceStructure& structure, std::string& error);
// Whether a name from the command file stays inside the fit folder.
bool IsPlainFileName(const std::string& name);
// Element symbols compare without case ("cl" of a configuration is "Cl" of the command file).
bool SameSymbol(const std::string& first, const std::string& second);
