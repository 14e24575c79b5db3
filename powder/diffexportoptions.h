// The choice behind the "Export Diffraction Data" dialog (327): which list (reflections or peaks),
// which data (experimental or calculated) and which intensities (absolute counts or relative) an
// export writes, with the buttons enabled and checked from what the pattern holds. The dialog
// exchanges its three radio groups with this object and shows the button states it computes.
#pragma once

constexpr int IDD_DIFF_EXPORT_OPTIONS = 327;
constexpr int IDC_EXPORT_ORIGIN_REFLECTIONS = 1608;
constexpr int IDC_EXPORT_DATA_EXPERIMENTAL = 1609;
constexpr int IDC_EXPORT_INTENSITY_ABSOLUTE = 1610;
constexpr int IDC_EXPORT_ORIGIN_PEAKS = 1611;
constexpr int IDC_EXPORT_DATA_CALCULATED = 1612;
constexpr int IDC_EXPORT_INTENSITY_RELATIVE = 1613;

// Bits of the availability mask (CPowder::GetPeakIntensityFlags).
constexpr int ExportHasExperimental = 0x1;
constexpr int ExportHasCalculated = 0x2;
constexpr int ExportHasAbsolute = 0x4;
constexpr int ExportHasRelative = 0x8;

struct RadioButtonState {
    bool checked = false;
    bool enabled = true;
};

class DiffExportOptions {
public:
    // origin 0 reflections, 1 peaks, -1 open; data and intensities: the index of the checked
    // button of their group, -1 for none.
    DiffExportOptions(int origin, int data, int intensities, int availability);
    DiffExportOptions(const DiffExportOptions&) = delete;
    DiffExportOptions& operator=(const DiffExportOptions&) = delete;

    // Whether the user has anything to choose: an open origin, or both kinds of data or of
    // intensities.
    static bool NeedsDialog(int origin, int availability);
    // The choice without asking: calculated when calculated data exist, relative when the
    // intensities are relative.
    static void DefaultChoice(int availability, int& calculated, int& relative);

    // The states the dialog shows on opening; the groups' indices follow the checked buttons.
    void Initialise();
    // The button with the control id; null for another id.
    const RadioButtonState* Button(int id) const;
    // Checking a button of a group, as a click does; false for a disabled or unknown button.
    bool Check(int id);
    // After OK: calculated = data index 1, relative = intensities index 1.
    void TakeChoice(int& calculated, int& relative) const;

    int origin;
    int data;
    int intensities;
    int availability;

private:
    struct Group {
        int* index;
        int ids[2];
        RadioButtonState buttons[2];
    };
    void ShowIndex(Group& group);
    // Both bits: the second button checked, the group enabled; one bit: its button checked, the
    // group disabled; neither: the group disabled as it is.
    void EnableFromBits(Group& group, int firstBit, int secondBit);

    Group groups[3];
};
