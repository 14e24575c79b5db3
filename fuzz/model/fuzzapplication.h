// The application object whose profile the model's targets read: $PELORIN_PROFILE, which
// scripts/fuzz points into the target's own folder, else a file of the process in /tmp.
#pragma once

#include "platform/ui/app.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

inline CWinApp& FuzzApplication(const char* name)
{
    static CWinApp app{"Pelorin"};
    static const bool keyed = [name] {
        if (!std::getenv("PELORIN_PROFILE"))
            setenv("PELORIN_PROFILE", ("/tmp/" + std::string(name) + "-" + std::to_string(getpid()) + ".ini").c_str(),
                   1);
        app.SetRegistryKey("Ostrand");
        return true;
    }();
    (void)keyed;
    return app;
}
