// What a program writes to its standard output, run with an argument vector (no shell); empty
// when it cannot be started.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

// Starts a program with an argument vector (no shell), its standard output (and, when asked, its
// error output) going to a pipe; returns the pipe's reading end and sets pid, or -1 when it cannot
// be started.
inline int StartWithOutput(std::vector<std::string> args, pid_t& pid, bool withErrors = false)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (!started) {
        close(pipeEnds[0]);
        return -1;
    }
    return pipeEnds[0];
}

inline std::string ProgramOutput(std::vector<std::string> args)
{
    pid_t pid;
    const int output = StartWithOutput(std::move(args), pid);
    if (output < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(output);
    int status;
    waitpid(pid, &status, 0);
    return text;
}
