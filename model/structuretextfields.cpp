/*
 * Turns structure data into display text. ExpandTextFields replaces markers such as {FIELD=TITLE}
 * by the bibliographic text of that keyword, or by a message where the keyword is unknown or the
 * marker incomplete. FillAtomTypeCountList lists the atom types with the number of atoms of each.
 */
#include "structure.h"

#include "platform/ui/listctrl.h"

#include <cctype>
#include <vector>

namespace {

constexpr UINT IDS_FIELD_NOT_DEFINED = 535;
constexpr UINT IDS_FIELD_SYNTAX_ERROR = 536;

const char FieldMarker[] = "{FIELD";

struct TextField {
    const char* keyword;
    // A pointer to member, so that one constant table serves the biblio of any structure.
    CString CBiblio::*text;
};

// The keywords and the bibliographic texts they stand for.
const TextField TextFields[] = {
    {"TITLE", &CBiblio::title},
    {"AUTHORS", &CBiblio::authors},
    {"NAME_COMMON", &CBiblio::commonName},
    {"NAME_SYSTEMATIC", &CBiblio::systematicName},
    {"NAME_MINERAL", &CBiblio::mineralName},
    {"NAME_STRUCTURETYPE", &CBiblio::structureType},
    {"FORMULA_SUM", &CBiblio::formulaSum},
    {"FORMULA_STRUCTURAL", &CBiblio::structuralFormula},
    {"FORMULA_ANALYTICAL", &CBiblio::analyticalFormula},
    {"FORMULA_TYPE", &CBiblio::formulaType},
    {"PEARSONCODE", &CBiblio::pearsonCode},
    {"WYCKOFFSEQUENCE", &CBiblio::wyckoffSequence},
};

}  // namespace

CString& CStructure::ExpandTextFields(CString& out, const char* input) const
{
    // Copied before out is emptied, so input may point into out. A null input counts as empty
    // text.
    const CString text = input != nullptr ? input : "";
    // Searched in place of text to make markers and keywords independent of case. Positions found
    // in one are used in the other, so both must keep the same length.
    CString upper = text;
    upper.MakeUpper();
    out.Empty();
    int marker = upper.Find(FieldMarker);
    if (marker < 0) {
        out = text;
        return out;
    }
    out = text.Left(marker);
    CString message;
    while (marker >= 0) {
        const int equals = text.Find('=', marker);
        int start = equals + 1;
        while (equals >= 0 && start < text.GetLength() && std::isspace(BYTE(text[start])))
            ++start;
        const int close = equals < 0 ? -1 : text.Find('}', start);
        // An incomplete marker ends the expansion: the message takes the place of all the
        // remaining text.
        if (close < 0) {
            message.LoadString(IDS_FIELD_SYNTAX_ERROR);
            out += message;
            break;
        }
        const CString keyword = upper.Mid(start, close - start);
        const TextField* field = nullptr;
        for (const TextField& candidate : TextFields)
            if (keyword == candidate.keyword)
                field = &candidate;
        if (field != nullptr) {
            out += biblio.*(field->text);
        } else {
            message.LoadString(IDS_FIELD_NOT_DEFINED);
            out += message;
        }
        // The search goes on in the input, not in out, so markers inside an inserted text stay as
        // they are.
        marker = upper.Find(FieldMarker, close + 1);
        out += marker < 0 ? text.Mid(close + 1) : text.Mid(close + 1, marker - close - 1);
    }
    return out;
}

int CStructure::FillAtomTypeCountList(CListCtrl* list) const
{
    const INT_PTR typeCount = atomTypes.types.GetSize();
    if (typeCount == 0)
        return 0;
    std::vector<int> counts(size_t(typeCount), 0);
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const LONG type = atoms.atoms[i].typeIndex;
        // Atoms without a valid type are left out of the counts; hidden atoms are included.
        if (type >= 0 && type < typeCount)
            ++counts[size_t(type)];
    }
    CString number;
    for (INT_PTR t = 0; t < typeCount; ++t) {
        // The count goes to the row the list reports, which need not be t.
        const int row = list->InsertItem(int(t), atomTypes.types[t].name);
        number.Format("%d", counts[size_t(t)]);
        list->SetItemText(row, 1, number);
    }
    return int(typeCount);
}
