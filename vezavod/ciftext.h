// The pieces of CIF text the reader and writer share: element symbols with charge and
// hydrogens, site-symmetry codes, author names, and the backslash accents of CIF texts.
#pragma once

#include "model/base/symmetrycode.h"

#include <string>

// Element, charge (-999 without a sign or beyond any ion's) and attached hydrogens of a type
// symbol or label such as "Fe3+", "O2-", "NH4+" or "C12": 1 when an element was recognised, else 0.
// "Du" ("DU1") is recognised as no element: element 0.
int ParseElementSymbol(const char* text, int* element, float* charge, int* hydrogens);

// A site-symmetry code from "3_556", "4", "2565" or "1_555" with the operator ids of the block
// (0 for none). Result 1 with the code, 0 (code unchanged) for a text that is no code; "." is
// the identity. op receives the operator index, -1 or beyond the block's operators when the text
// names none; translations outside a byte's range leave result 0.
int ParseSiteSymmetry(SymmetryCode& code, const char* text, const int* ids, int idCount);

// Decodes the backslash accents of a CIF text (\"a, \'e, \%, ...) in place into Windows-1252.
void DecodeCifText(std::string& text);
// Encodes Windows-1252 text with backslash accents and breaks it at a blank once a line
// reaches 76 characters; texts above 32 KiB are cut.
std::string EncodeCifText(const std::string& text);

// "Fe", "Fe+3", "O-2", "Fe+2.5": the element symbol and a defined charge; "?" without an element.
std::string FormatTypeSymbol(int element, float charge);
// "." for the identity, else the symmetry number n = operators x centring + operator + 1, alone
// or as "n_xyz" with 5 + the translations.
std::string FormatSiteSymmetry(const SymmetryCode& code, int operatorCount);
// "Smith J.A." as "Smith, J.A."; '=' in the first word joins it: "van=Dijk P." as "van Dijk, P.".
// A first word that ends with a comma keeps its one comma.
std::string FormatAuthorName(const char* text);
// The text without its blanks.
std::string RemoveBlanks(const char* text);
