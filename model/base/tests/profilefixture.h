// An application object over a private, empty profile for each test.
#pragma once

#include "platform/ui/app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Run by hand, the tests still keep away from the user's profile.
        setenv("PELORIN_PROFILE", (std::filesystem::current_path() / "profile.ini").c_str(), 0);
        app.SetRegistryKey("Ostrand");
        std::filesystem::remove(app.GetProfileStore().Path());
    }

    // Points the profile operations at an INI file of older versions, as the shell does for
    // one load.
    void UseIniFile(const std::string& path)
    {
        app.m_pszRegistryKey.Empty();
        app.m_pszProfileName = path.c_str();
    }

    CWinApp app{"Pelorin"};
};
