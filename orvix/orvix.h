/* orvix: space-group information by code.
 *
 * A space-group code is 100 x International Tables number + setting index. 100 n is the first
 * setting the database lists for number n; for the 24 groups with two origin choices 100 n is
 * origin choice 1 and 100 n + 1 origin choice 2 (the default); for the seven R groups 100 n is
 * the hexagonal and 100 n + 1 the rhombohedral setting. Numbers 1..230 are known; every
 * function answers 0 for anything it does not know.
 *
 * The record (ORVIX_RECORD_SIZE bytes, little-endian, texts NUL-terminated and NUL-padded):
 *   +0    int32     code
 *   +4    int16     International Tables number (-1 when none)
 *   +6    int16     equivalent number
 *   +8    char[36]  Hall symbol
 *   +44   char[16]  short Hermann-Mauguin symbol of the setting ("P21/n")
 *   +60   char[20]  full Hermann-Mauguin symbol, the form shown ("P 1 21/n 1")
 *   +80   char[68]  extended symbol with its choice ("F d -3 m :2", "R -3 m :H")
 *   +148  uint8     crystal system: 1 triclinic, 2 monoclinic, 3 orthorhombic, 4 tetragonal,
 *                   5 trigonal on rhombohedral axes, 6 other trigonal and hexagonal, 7 cubic
 *   +149  uint8     1 when the origin lies on a centre of inversion
 *   +150  int8      lattice type: 1 P, 2 F, 3 A, 4 B, 5 C, 6 I, 7 R obverse, 8 R reverse
 *                   (R groups on rhombohedral axes are P)
 *   +151  char      unique axis 'a', 'b' or 'c' of a monoclinic setting, else 0
 *   +152  char[8]   Schoenflies symbol ("D2h^16")
 *   +160  char[6]   point group ("mmm")
 *   +166  char[6]   Laue group ("mmm")
 *   +172  uint8     monoclinic cell choice 1..3, else 0
 *   +173  char[9]   setting text: origin choice, axes or cell choice ("2", "H", "b1", "ba-c")
 *   +182  uint8     operator count (at most 48)
 *   +183  uint8     Wyckoff count (at most 27)
 *   +184  48 operators of 12 float32, row by row (r00 r01 r02 t0 r10 ...): the coset
 *         representatives without centring translations, identity first; a centrosymmetric
 *         setting lists its non-inverted half first, operator i + count/2 being the
 *         inversion times operator i
 *   +2488 27 Wyckoff entries of 60 bytes, the general position first, then the letters
 *         downwards: +0 uint8 multiplicity, +1 letter ('a'..'z', '@' for the 27th),
 *         +2 char[10] site-symmetry text, +12 12 float32 mapping any point onto the
 *         representative position (same layout as the operators)
 * Unused operator and Wyckoff slots are zero.
 */
#ifndef ORVIX_ORVIX_H
#define ORVIX_ORVIX_H

#ifdef __cplusplus
extern "C" {
#endif

#define ORVIX_RECORD_SIZE 4108
#define ORVIX_EXPORT __attribute__((visibility("default")))

/* Code of a Hermann-Mauguin or Hall symbol typed freely, 0 when unknown. hint is the unique axis
 * that a short monoclinic symbol gets: 1 a, 2 b, 3 c, 0 none (then b). A text with blanks that
 * is a Hall symbol and whose blanks fit no Hermann-Mauguin symbol is the Hall symbol ("P 4 2" is
 * P 4 2 2, "P42" P 42). */
ORVIX_EXPORT int OrvixCodeFromSymbol(const char* symbol, int hint);

/* Code of a Hall symbol (a file's Hall tag), 0 when no setting has it. */
ORVIX_EXPORT int OrvixCodeFromHallSymbol(const char* symbol);

/* Default code of an International Tables number 1..230, else 0. */
ORVIX_EXPORT int OrvixCodeFromNumber(int number);

/* Code of the setting whose operators, each combined with the centring translations of
 * latticeType (1..8; any other value: none), equal the given operators (12 floats each) modulo
 * lattice translations; 0 when no setting does. */
ORVIX_EXPORT int OrvixCodeFromOperators(const float* operators, int count, int latticeType);

/* Fills the ORVIX_RECORD_SIZE-byte record and returns the code; 0 and nothing written for an
 * unknown code. */
ORVIX_EXPORT int OrvixFillRecord(void* record, int code);

/* Site-symmetry text of Wyckoff position letter of the default setting of number, cut to 7
 * characters. Returns 1, or 0 with an empty text when there is no such position. */
ORVIX_EXPORT int OrvixSiteSymmetry(char* out8, int number, char letter);

/* Code of a symbol as a file gives it, which may carry an origin-choice remark ("ORIGIN
 * CHOICE 2", "O.C. 2", "OC2", "O2"). uniqueAxis 1 a, 2 b, 3 c (0 none) orients a short
 * monoclinic symbol; originChoice (1 or 2, -1 unknown) picks the origin, and failing that
 * centro (1 operators hold the inversion at the origin, 0 they do not, -1 unknown). */
ORVIX_EXPORT int OrvixCodeFromSymbolEx(const char* symbol, int uniqueAxis, int centro,
                                       int originChoice);

#ifdef __cplusplus
}
#endif

#endif
