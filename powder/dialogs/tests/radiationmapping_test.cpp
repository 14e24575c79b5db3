// The powder settings' radiation choice against the radiation codes the structure keeps.
#include "powder/dialogs/powdersettingsdlg.h"

#include "powder/powder.h"

#include <gtest/gtest.h>

namespace {

struct RadiationCase {
    int code;
    int index;
    BOOL lorentz;
    BOOL polarisation;
};

// Laboratory X-rays with both factors, synchrotron (Lorentz only), neutrons (Lorentz only),
// electrons (neither), and laboratory X-rays with polarisation only or none.
const RadiationCase RadiationCases[] = {
    {0, 0, TRUE, TRUE},    {10, 1, TRUE, FALSE}, {11, 2, TRUE, FALSE},
    {32, 3, FALSE, FALSE}, {20, 0, FALSE, TRUE}, {30, 0, FALSE, FALSE},
};

TEST(RadiationMappingTest, CodesRoundTripThroughTheDialog)
{
    for (const RadiationCase& c : RadiationCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.index, RadiationIndexFromCode(c.code));
        EXPECT_EQ(c.code, RadiationCodeFromChoice(c.index, c.lorentz, c.polarisation));

        CPowder powder;
        powder.radiationCode = SHORT(c.code);
        CPowderSettingsDlg dialog;
        LoadPowderSettings(dialog, powder);
        EXPECT_EQ(c.index, dialog.m_radiation);
        EXPECT_EQ(c.lorentz, dialog.m_lorentz);
        EXPECT_EQ(c.polarisation, dialog.m_polarisation);
        CPowder back;
        StorePowderSettings(dialog, back);
        EXPECT_EQ(c.code, back.radiationCode);
    }
}

}  // namespace
