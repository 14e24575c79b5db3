// What the design sheets' pages share: the code tables between a design's style, pen and brush
// codes and the positions of their lists, the exchange of fields that may be mixed (shown
// empty), and the pairs of a reflectivity edit with its slider.
#pragma once

#include "platform/core/types.h"

#include <span>

class CColorComboBox;
class CDataExchange;
class CString;
class CWnd;

// A code table: the code at each list position. A code not in it has no position (-1), and no
// position gives the mixed byte.
int PositionOfCode(std::span<const BYTE> codes, int code);
BYTE CodeOfPosition(std::span<const BYTE> codes, int position);

// Atom styles, pens and brushes (the brush codes are their positions), bond styles, polyhedron
// hatch pens.
extern const BYTE AtomStyleCodes[8];
extern const BYTE PenCodes[5];
extern const BYTE BrushCodes[9];
extern const BYTE BondStyleCodes[3];
extern const BYTE HatchPenCodes[3];
// The lists' lines, in position order.
extern const char* const AtomStyleNames[8];
extern const char* const PenNames[5];
extern const char* const BrushNames[9];
extern const char* const BondStyleNames[3];

// Fills the drop-down list of the dialog with the lines.
void FillList(CWnd* dialog, int id, std::span<const char* const> lines);
// The position chosen in the dialog's drop-down list, -1 for none.
int ListSelection(CWnd* dialog, UINT id);
// The dialog's control as a colour box with the standard colours and the user's.
void PrepareColourBox(CColorComboBox& box, CWnd* dialog, UINT id);
// A colour box's choice exchanged with the colour (no colour: the mixed marker).
void ExchangeColour(CDataExchange* pDX, CColorComboBox& box, LONG& colour);

// A float field that may be empty: empty reads as the mixed value -999, anything else must be a
// number within min..max (any number when min is above max); -999 shows as an empty field.
void DDX_OptionalFloat(CDataExchange* pDX, int id, float& value, float min, float max);
// An integer field that may be empty: empty reads as marker, anything else an integer within
// min..max; marker shows empty.
void DDX_OptionalInt(CDataExchange* pDX, int id, int& value, int min, int max, int marker);

// The value of a field's text read as a float ("%f"), -999 when it is empty or no number.
float FieldValue(CWnd* dialog, int id);

// A slider of 0..100 with a tick every ten, standing at value * 100.
void SetUpFractionSlider(CWnd* dialog, int sliderId, float value);
// The edit of a moved slider: its position / 100 as "%4.2f".
void ShowSliderInEdit(CWnd* dialog, int sliderId, int editId);
// A changed edit: its number clamped to 0..1 into value and the slider moved to it; an empty
// edit moves the slider to 0 and leaves value. clampNoNumber: a text that is no number counts
// as 0 (else it leaves value as well).
void TakeEditIntoSlider(CWnd* dialog, int editId, int sliderId, float& value, bool clampNoNumber);

// The font dialog of the picture's texts: screen fonts, scalable only, no effects, started from
// the face, bold and italic, which take the choice after OK. The size comes from the text's own
// field, so a point size other than 10 shows the note (a string id). FALSE when cancelled.
BOOL ChooseScaledFont(CWnd* parent, CString& face, BOOL& bold, BOOL& italic, UINT note);
