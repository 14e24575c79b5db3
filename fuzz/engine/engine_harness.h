#pragma once

// Runs the engine on one fuzzer input the way a job runs it, but many times in one process: each
// input starts from the reset state in an empty work folder, and a stop of the run unwinds back
// here instead of ending the process.

#include "interpreter.h"
#include "parallel.h"
#include "reporter.h"
#include "run.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace engine_harness {

struct run_stopped {};

inline void unwind_stop()
{
    throw run_stopped{};
}

// The work folder, a subfolder of the folder the target starts in, emptied before every input;
// the process stays in it. libFuzzer may end the process without running exit handlers, so
// scripts/fuzz starts each target in a folder of its own and removes it afterwards.
inline void enter_empty_folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::current_path() / ("work-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        return path;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
}

inline void write_file(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// Copies fixtures of the source tree (paths relative to its top) into the work folder.
inline void copy_fixtures(std::initializer_list<const char*> paths)
{
    for (const char* path : paths) {
        std::filesystem::path source = std::filesystem::path(PELORIN_SOURCE_DIR) / path;
        std::filesystem::copy_file(source, source.filename(), std::filesystem::copy_options::overwrite_existing);
    }
}

// A name or script that would reach outside the work folder is not run.
inline bool stays_in_folder(const std::string& text)
{
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos;
}

// Saves the input as file_name (when not empty) and runs the action on it as job "job".
template <typename Action>
void run_action(Action action, const std::string& file_name, const std::uint8_t* data, std::size_t size,
                std::initializer_list<const char*> fixtures)
{
    process_end = unwind_stop;
    // A run with replicas would fork its workers inside the fuzzer: the tasks run here instead, as
    // they run alike on any number of workers.
    engine_threads = 1;
    enter_empty_folder();
    copy_fixtures(fixtures);
    if (!file_name.empty())
        write_file(file_name, std::string(reinterpret_cast<const char*>(data), size));
    job_name = "job";
    seed = -12;
    init_globals();
    reset_state();
    try {
        action();
        finish_run();
    } catch (const run_stopped&) {
    }
    reset_state();
}

// The same with a script as the action.
inline void run(const std::string& script, const std::string& file_name, const std::uint8_t* data, std::size_t size,
                std::initializer_list<const char*> fixtures = {})
{
    run_action(
        [&] {
            load_script(script);
            run_script();
        },
        file_name, data, size, fixtures);
}

}  // namespace engine_harness
