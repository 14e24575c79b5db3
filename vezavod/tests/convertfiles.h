// Files for the conversion tests: written from and read into strings, the test data's texts, the
// results a conversion may end in, a temporary folder the working copies go to, and a progress that
// records what the drivers show.
#pragma once

#include "vezavod/progress.h"

#include "model/base/tests/recordbytes.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace convertfiles {

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline void WriteBytes(const std::string& path, const recordbytes::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a file of the test data.
inline std::string FixtureText(const std::string& name)
{
    return ReadFile(TestData(name).string());
}

// A structure count, or one of the errors a conversion reports.
inline bool Defined(int result)
{
    static const std::set<int> codes = {-1, -3, -16, -17, -18, -20, -21, -22, -23, -32};
    return result >= 0 || codes.count(result) != 0;
}

inline recordbytes::Bytes ReadBytes(const std::string& path)
{
    const std::string text = ReadFile(path);
    return recordbytes::Bytes(text.begin(), text.end());
}

// The container head with that version, count and table position.
inline recordbytes::Bytes ContainerHead(int count, int table, int version = 512)
{
    recordbytes::Bytes head;
    recordbytes::PutText(head, "Vistrel Structure File");
    recordbytes::Put8(head, 0x1A);
    recordbytes::Put8(head, 0);
    recordbytes::Put16(head, version);
    recordbytes::Put16(head, 0);
    recordbytes::Put32(head, count);
    recordbytes::Put32(head, table);
    return head;
}

// A container of the records, laid out as the import writes it.
inline recordbytes::Bytes Container(const std::vector<recordbytes::Bytes>& records)
{
    const int count = int(records.size());
    recordbytes::Bytes file = ContainerHead(count, -1);
    std::vector<int> table;
    for (const recordbytes::Bytes& record : records) {
        table.push_back(int(file.size()));
        file.insert(file.end(), record.begin(), record.end());
    }
    if (count > 1) {
        const int position = int(file.size());
        for (int entry : table)
            recordbytes::Put32(file, entry);
        for (int i = 0; i < 4; ++i)
            file[32 + i] = recordbytes::Bytes::value_type((position >> (8 * i)) & 0xFF);
    }
    return file;
}

// A source of format 2 with count empty structures.
inline void WriteZStructureFile(const std::string& path, int count)
{
    recordbytes::Bytes bytes(16, 0);
    std::copy_n("Z Struct File", 13, bytes.begin());
    bytes[15] = BYTE(count);
    for (int i = 0; i < count; ++i) {
        recordbytes::Put32(bytes, 16);
        recordbytes::Put32(bytes, 0);
    }
    WriteBytes(path, bytes);
}

// The seed cut after each line and in the middle of each line, with a zero byte in each line,
// and with a 100 KB token at the start of each line.
inline std::vector<std::string> Variants(const std::string& seed)
{
    std::vector<std::string> variants;
    const std::string token(100 * 1024, 'Q');
    for (size_t start = 0; start < seed.size();) {
        size_t end = seed.find('\n', start);
        end = end == std::string::npos ? seed.size() : end + 1;
        variants.push_back(seed.substr(0, (start + end) / 2));
        variants.push_back(seed.substr(0, end));
        std::string withZero = seed;
        withZero.insert((start + end) / 2, 1, '\0');
        variants.push_back(withZero);
        std::string withToken = seed;
        withToken.insert(start, token);
        variants.push_back(withToken);
        start = end;
    }
    return variants;
}

// The working copies go to their own folder, so a test sees whether one is left.
class TempFolder {
public:
    TempFolder() : m_path(std::filesystem::absolute("tmp")), m_old(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "")
    {
        std::filesystem::create_directories(m_path);
        setenv("TMPDIR", m_path.c_str(), 1);
    }
    ~TempFolder()
    {
        if (m_old.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_old.c_str(), 1);
    }
    bool IsEmpty() const { return std::filesystem::is_empty(m_path); }

private:
    std::filesystem::path m_path;
    std::string m_old;
};

// Records the calls as text and reports a user break from the poll after structure breakAfter
// (1-based) is done.
class RecordingProgress : public CVezavodProgress {
public:
    explicit RecordingProgress(int breakAfter = 0) : m_breakAfter(breakAfter) {}
    void Begin(const CString& text) override
    {
        m_log << "begin[" << text.GetString() << "] ";
        m_polls = 0;
    }
    void SetRange(int count) override { m_log << "range " << count << ' '; }
    void SetPos(int i) override { m_log << "pos " << i << ' '; }
    void ShowRunningCount(int n) override { m_log << "found " << n << ' '; }
    void End() override { m_log << "end"; }
    int PollUserBreak() override { return m_breakAfter > 0 && ++m_polls >= m_breakAfter ? 1 : 0; }
    std::string Log() const { return m_log.str(); }

private:
    std::ostringstream m_log;
    int m_breakAfter;
    int m_polls = 0;
};

}  // namespace convertfiles
