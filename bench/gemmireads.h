#pragma once

// gemmi's side of the PDB benchmarks: its mean seconds of reading an entry, measured by
// bench/pdbimport_gemmi.py in a new interpreter (/usr/bin/python3) after one read to warm it, so
// that the interpreter's start is left out.
#include <cstdio>
#include <string>

// 0 when gemmi did not read the entry.
inline double GemmiSeconds(const std::string& source, int reads)
{
    const std::string command =
        "/usr/bin/python3 " PELORIN_SOURCE_DIR "/bench/pdbimport_gemmi.py " + source + " " + std::to_string(reads);
    std::FILE* pipe = popen(command.c_str(), "r");
    double seconds = 0;
    int atoms = 0;
    const bool answered = pipe && std::fscanf(pipe, "%lf %d", &seconds, &atoms) == 2;
    if (pipe)
        pclose(pipe);
    return answered && atoms > 0 ? seconds : 0;
}
