/*
 * Judges by its text whether a name stays in the job folder, and opens files for reading.
 * open_job_file checks the name first, then tries it as given and, failing that, with the
 * extension.
 */
#include "jobfolder.h"

#include <sys/stat.h>

bool within_job_folder(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        // Whole components are compared: "a/../b" is refused, while "..a" passes, its component
        // being longer than the two dots.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool is_plain_file(const std::string& name)
{
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string open_job_file(std::ifstream& in, const std::string& name, const char* extension, std::ios::openmode mode)
{
    if (!within_job_folder(name))
        return {};
    if (is_plain_file(name)) {
        in.open(name, mode);
        if (in)
            return name;
    }
    if (!extension)
        return {};
    in.clear();
    const std::string extended = name + extension;
    if (!is_plain_file(extended))
        return {};
    in.open(extended, mode);
    return in ? extended : std::string();
}
