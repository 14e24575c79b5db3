// The fuzz input as a file of its own in the temporary folder, for readers that take a path; the
// file goes when the object does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

class InputFile {
public:
    InputFile(const uint8_t* data, size_t size, const char* prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            return;
        m_path = pattern;
        m_written = write(fd, data, size) == ssize_t(size);
        close(fd);
    }
    ~InputFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when the file could not be written whole.
    const char* Path() const { return m_written ? m_path.c_str() : nullptr; }

private:
    std::string m_path;
    bool m_written = false;
};
