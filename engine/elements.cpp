/*
 * Maps element symbols to element numbers, the number being simply the position in one table
 * filled during static initialisation. A lookup lower-cases the caller's text in place and then
 * scans the table from 0 upward, so the text stays changed afterwards and must equal an entry in
 * full.
 */
#include "elements.h"

#include "reporter.h"

#include <algorithm>
#include <cctype>

namespace {

// Checked against the numbered species of the published scattering tables for 1..98.
constexpr const char* numbered_symbols[] = {
    "du", "h",  "he", "li", "be", "b",  "c",  "n",  "o",  "f",  "ne", "na", "mg", "al", "si", "p",  "s",  "cl",
    "ar", "k",  "ca", "sc", "ti", "v",  "cr", "mn", "fe", "co", "ni", "cu", "zn", "ga", "ge", "as", "se", "br",
    "kr", "rb", "sr", "y",  "zr", "nb", "mo", "tc", "ru", "rh", "pd", "ag", "cd", "in", "sn", "sb", "te", "i",
    "xe", "cs", "ba", "la", "ce", "pr", "nd", "pm", "sm", "eu", "gd", "tb", "dy", "ho", "er", "tm", "yb", "lu",
    "hf", "ta", "w",  "re", "os", "ir", "pt", "au", "hg", "tl", "pb", "bi", "po", "at", "rn", "fr", "ra", "ac",
    "th", "pa", "u",  "np", "pu", "am", "cm", "bk", "cf", "es", "fm", "mv", "no", "lr"};
constexpr int numbered_count = sizeof numbered_symbols / sizeof numbered_symbols[0];
// Positions are element numbers, so a dropped or doubled symbol would shift every element after
// it; 104 entries cover the numbers 0 to 103.
static_assert(numbered_count == 104);

constexpr int deuterium = 200;

// The longest symbol text the lookup considers.
constexpr std::size_t symbol_text_length = 80;

}  // namespace

const std::array<const char*, element_symbol_count> element_symbols = [] {
    std::array<const char*, element_symbol_count> symbols{};
    for (int n = 0; n < element_symbol_count; ++n)
        symbols[n] = n < numbered_count ? numbered_symbols[n] : "";
    // Has to follow the loop, which fills slot 200 with the empty text.
    symbols[deuterium] = "d";
    return symbols;
}();

int find_element(std::string& symbol)
{
    std::size_t end = symbol.find('\n');
    if (end == std::string::npos || end > symbol_text_length)
        end = std::min(symbol.size(), symbol_text_length);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // signed char can hold.
    for (std::size_t i = 0; i < end; ++i)
        symbol[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[i])));
    for (int n = 0; n < element_symbol_count; ++n)
        if (element_symbols[n][0] && symbol == element_symbols[n])
            return n;
    stop("Element %s unknown.", symbol.c_str());
}
