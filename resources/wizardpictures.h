// The structure-solution wizard's page pictures: every page is as wide as its controls and a
// column at its right, where the page's sunken picture stands, drawn when the resources are
// installed.
#pragma once

#include "platform/ui/dialogtemplate.h"

namespace resources {

// The size of every page of the wizard, in dialog units.
constexpr short WizardPageWidth = 404;
constexpr short WizardPageHeight = 215;

// The picture's control in the page's right column (id 1581).
DialogItem WizardPagePicture();

}  // namespace resources
