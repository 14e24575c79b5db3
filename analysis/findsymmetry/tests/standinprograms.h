// Stand-ins for the two outside symmetry programs: shell scripts that keep each command file they
// are given (kplot.<run>, rgs.<run>) in their working folder and answer as the real programs would,
// with the prepared output files of this folder's tests/data (rock salt found in F m -3 m).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace findsymmetrytest {

inline void WriteStandInProgram(const std::filesystem::path& folder, const char* name, const std::string& body)
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// "kplot" and "rgs" in the folder, answering from the data folder; kplotExtra runs in kplot before
// it answers.
inline void WriteStandInPrograms(const std::filesystem::path& folder, const std::string& data,
                                 const std::string& kplotExtra = "")
{
    WriteStandInProgram(folder, "kplot",
                        "n=$(ls kplot.* 2>/dev/null | wc -l)\ncat > kplot.$n\n" + kplotExtra +
                            "if grep -q '^OTM,' kplot.$n; then\n  cp '" + data + "/otm.out' OTM.OUT\n  cp '" + data +
                            "/trafo.out' TRAFO.OUT\nelse\n  cp '" + data + "/kp.out' kp.out\n  cp '" + data +
                            "/rgs.in' rgs.in\nfi\n");
    WriteStandInProgram(folder, "rgs",
                        "n=$(ls rgs.[0-9]* 2>/dev/null | wc -l)\ncat > rgs.$n\ncp '" + data + "/rgs.out' rgs.out\n");
}

}  // namespace findsymmetrytest
