/*
 * Formats the fit's progress, parameters and messages as text lines and puts lines on the disk.
 * The formatting functions return strings without line ends; ReplaceTextFile adds those and does
 * the file work.
 */
#include "fitoutput.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

std::string FormatProgressLine(int step, double cost, int percent)
{
    char line[96];
    std::snprintf(line, sizeof line, "stepnumber = %d costfunction = %.6e %d", step, cost, percent);
    return line;
}

std::vector<std::string> FormatParameterLines(const std::vector<FitPair>& pairs)
{
    std::vector<std::string> lines;
    for (const FitPair& p : pairs) {
        char line[160];
        std::snprintf(line, sizeof line, "%-2s %5.2f %-2s %5.2f %14.6f %14.6f", p.symbol1.c_str(), p.charge1,
                      p.symbol2.c_str(), p.charge2, p.a, p.c);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FormatMessageBlock(bool error, const std::vector<std::string>& lines)
{
    // The marker line carries the first line: the page shows the marker line too.
    std::vector<std::string> block{std::string(error ? "!!! Error: " : "!!! Warning: ") +
                                   (lines.empty() ? std::string() : lines.front())};
    // With an empty list begin() + 1 would lie past the end; the block is then just the marker and
    // the end line.
    if (!lines.empty())
        block.insert(block.end(), lines.begin() + 1, lines.end());
    block.push_back("******");
    return block;
}

bool ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    bool ok = true;
    for (const std::string& line : lines)
        ok = ok && std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    // The data has to be on the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose stands first so that it runs even after an earlier failure.
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}
