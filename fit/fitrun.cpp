/*
 * Runs the fit from its input to its protocol. The command file is read first, then the references
 * it names, and both go into a ParameterFit, whose Run reports steps through a callback. The
 * callback writes the two progress files and returns whether to go on. Protocol lines gather in
 * memory and reach fit.pro when the run fails or ends.
 */
#include "fitrun.h"

#include "fitinput.h"
#include "fitoutput.h"
#include "parameterfit.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

// Collects the protocol and writes the whole of it at once. Fail is made for a return statement:
// it adds the error block, writes the file and gives the exit code 1. When the protocol itself
// can't be written, a message goes to stderr and the exit code stays as it was.
struct Protocol {
    std::string path;
    std::vector<std::string> lines;

    void Add(const std::string& line) { lines.push_back(line); }
    void Add(const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); }
    int Fail(const std::string& error)
    {
        Add(FormatMessageBlock(true, {error}));
        Write();
        return 1;
    }
    void Write() const
    {
        if (!ReplaceTextFile(path, lines))
            std::fprintf(stderr, "fit: cannot write %s\n", path.c_str());
    }
};

bool Exists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string Figure(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int RunParameterFit(const std::string& folder, const std::string& commandFile, int maxSteps)
{
    Protocol protocol{folder + "fit.pro", {"Lennard-Jones parameter fit"}};
    if (!IsPlainFileName(commandFile))
        return protocol.Fail("The command file must lie in the fit folder: " + commandFile);
    std::ifstream commandText(folder + commandFile, std::ios::binary);
    if (!commandText)
        return protocol.Fail("Cannot open the command file " + commandFile);
    FitCommand command;
    std::string error;
    std::vector<std::string> warnings;
    if (!ReadFitCommand(commandText, command, error, warnings))
        return protocol.Fail(commandFile + ", " + error);

    std::vector<ReferenceStructure> references;
    for (const std::string& name : command.references) {
        std::ifstream text(folder + name, std::ios::binary);
        ReferenceStructure structure;
        if (!text)
            return protocol.Fail("Cannot open the reference structure " + name);
        if (!ReadReferenceStructure(text, structure, error))
            return protocol.Fail(name + ", " + error);
        protocol.Add("Reference " + name + ": " + structure.name + ", " + std::to_string(structure.atoms.size()) +
                     " atoms in the cell");
        references.push_back(std::move(structure));
    }
    ParameterFit fit(command, references, warnings);
    // Looked at after the constructor, which is given the same list, so warnings added there would
    // appear in this block too.
    if (!warnings.empty())
        protocol.Add(FormatMessageBlock(false, warnings));
    protocol.Add(std::to_string(fit.FittedCount()) + " parameters fitted");
    protocol.Add("Gradient at the start (root mean square per atom): " + Figure("%.6e", fit.GradientNorm()));

    const std::string stopRequest = folder + "fitstop";
    bool stopped = false, written = true;
    auto report = [&](const ParameterFit::Step& step, const std::vector<FitPair>& pairs) {
        // The parameters first: the page reads them once it sees a new step.
        written = ReplaceTextFile(folder + "inter.par", FormatParameterLines(pairs)) &&
                  ReplaceTextFile(folder + "inter.dat", {FormatProgressLine(step.number, step.cost, step.percent)});
        protocol.Add("Step " + std::to_string(step.number) + ": cost " + Figure("%.6e", step.cost));
        // Looked at after the step's files are written, so a stop request leaves that step's
        // parameters in inter.par.
        stopped = Exists(stopRequest);
        return written && !stopped;
    };
    std::string message;
    if (!fit.Run(maxSteps, report, message))
        return protocol.Fail(message);
    // The callback returns false for a failed write as well as for a stop request. The two flags
    // tell them apart here, and a stop isn't an error.
    if (!written)
        return protocol.Fail("Cannot write the intermediate results (inter.dat, inter.par).");
    if (stopped)
        protocol.Add("Stopped on request.");
    protocol.Add("Gradient at the end (root mean square per atom): " + Figure("%.6e", fit.GradientNorm()));
    protocol.Add(FormatParameterLines(fit.Pairs()));
    protocol.Write();
    return 0;
}
