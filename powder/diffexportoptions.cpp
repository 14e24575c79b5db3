/*
 * Works out which buttons of the three radio groups are checked and enabled, from a mask of what
 * the pattern holds. Each group points at one of the index members, so a change of index is
 * followed by ShowIndex, which sets the checks from it. Initialise has to run before Button or
 * Check, as it applies the mask, and TakeChoice reads the indices at the end.
 */
#include "diffexportoptions.h"

// The groups keep the addresses of this object's own members; the groups of a copy would still
// change the first object, so copying is deleted.
DiffExportOptions::DiffExportOptions(int originIndex, int dataIndex, int intensitiesIndex, int mask)
    : origin(originIndex), data(dataIndex), intensities(intensitiesIndex),
      availability(mask), groups{{&origin, {IDC_EXPORT_ORIGIN_REFLECTIONS, IDC_EXPORT_ORIGIN_PEAKS}, {}},
                                 {&data, {IDC_EXPORT_DATA_EXPERIMENTAL, IDC_EXPORT_DATA_CALCULATED}, {}},
                                 {&intensities, {IDC_EXPORT_INTENSITY_ABSOLUTE, IDC_EXPORT_INTENSITY_RELATIVE}, {}}}
{
}

bool DiffExportOptions::NeedsDialog(int origin, int availability)
{
    const bool bothData = (availability & ExportHasExperimental) && (availability & ExportHasCalculated);
    const bool bothIntensities = (availability & ExportHasAbsolute) && (availability & ExportHasRelative);
    return origin < 0 || bothData || bothIntensities;
}

void DiffExportOptions::DefaultChoice(int availability, int& calculated, int& relative)
{
    calculated = (availability & ExportHasCalculated) ? 1 : 0;
    relative = (availability & ExportHasRelative) ? 1 : 0;
}

void DiffExportOptions::ShowIndex(Group& group)
{
    for (int i = 0; i < 2; ++i)
        group.buttons[i].checked = *group.index == i;
}

void DiffExportOptions::EnableFromBits(Group& group, int firstBit, int secondBit)
{
    const bool first = (availability & firstBit) != 0;
    const bool second = (availability & secondBit) != 0;
    // With both kinds present the second button wins over the index the caller gave. A mask of 0x7
    // checks calculated here, while its single intensity bit 0x4 checks absolute below and
    // disables that group.
    if (first && second) {
        *group.index = 1;
        ShowIndex(group);
        return;
    }
    if (first || second) {
        *group.index = second ? 1 : 0;
        ShowIndex(group);
    }
    group.buttons[0].enabled = group.buttons[1].enabled = false;
}

void DiffExportOptions::Initialise()
{
    for (Group& group : groups) {
        group.buttons[0] = group.buttons[1] = RadioButtonState{};
        ShowIndex(group);
    }
    // An origin given by the caller is fixed; only a negative one leaves these two buttons open.
    if (origin >= 0)
        groups[0].buttons[0].enabled = groups[0].buttons[1].enabled = false;
    EnableFromBits(groups[1], ExportHasExperimental, ExportHasCalculated);
    EnableFromBits(groups[2], ExportHasAbsolute, ExportHasRelative);
}

const RadioButtonState* DiffExportOptions::Button(int id) const
{
    for (const Group& group : groups)
        for (int i = 0; i < 2; ++i)
            if (group.ids[i] == id)
                return &group.buttons[i];
    return nullptr;
}

bool DiffExportOptions::Check(int id)
{
    for (Group& group : groups)
        for (int i = 0; i < 2; ++i)
            if (group.ids[i] == id) {
                if (!group.buttons[i].enabled)
                    return false;
                *group.index = i;
                ShowIndex(group);
                return true;
            }
    return false;
}

void DiffExportOptions::TakeChoice(int& calculated, int& relative) const
{
    calculated = data == 1 ? 1 : 0;
    relative = intensities == 1 ? 1 : 0;
}
