// COrientationDialog: "Orientation" (148) sets the picture's orientation absolutely: the angles
// about the screen's x, y and z axes that turn the unrotated picture into it, and where the centre
// of rotation lies from the window's centre (cm, x to the right, y upwards). "&Reset" puts all
// five back to 0.
#pragma once

#include "platform/ui/dialog.h"

class CDisplayData;
class CStructure;

constexpr UINT IDD_ORIENTATION = 148;
constexpr UINT IDC_ORIENTATION_X_ANGLE = 1017;
constexpr UINT IDC_ORIENTATION_Y_ANGLE = 1018;
constexpr UINT IDC_ORIENTATION_Z_ANGLE = 1019;
constexpr UINT IDC_ORIENTATION_CENTER_X = 1020;
constexpr UINT IDC_ORIENTATION_CENTER_Y = 1021;
constexpr UINT IDC_ORIENTATION_RESET = 1029;

class COrientationDialog : public CDialog {
    DECLARE_DYNAMIC(COrientationDialog)
public:
    explicit COrientationDialog(CWnd* pParentWnd = nullptr);

    // The picture's rotation as angles and its shift, the vertical one turned to point upwards.
    void SetOrientation(const CDisplayData& display);
    // Turns the unrotated picture by the angles, transforms the atoms and shifts the picture.
    void ApplyOrientation(CStructure& structure) const;

    float m_angles[3] = {};  // degrees
    float m_centre[2] = {};  // cm

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnReset();
    DECLARE_MESSAGE_MAP()
};
