#include "cifworkingtext.h"

#include "textfields.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

std::string_view TrimWhiteLeft(std::string_view line)
{
    const size_t first = line.find_first_not_of(WhiteSpace);
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view TrimWhiteRight(std::string_view line)
{
    const size_t last = line.find_last_not_of(WhiteSpace);
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

// Calls take(line) for every line of the text.
template <typename Take>
void ForEachLine(std::string_view text, Take take)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            take(text.substr(pos));
            return;
        }
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        take(line);
        pos = end + 1;
    }
}

void AppendLine(std::string& text, std::string_view line)
{
    text += line;
    text += '\n';
}

// Every line of the text (trimmed on the right when asked) followed by LF, in the text's own
// storage: a line never grows by more than the line end it had, but for the last one.
void RewriteLines(std::string& text, bool trimRight)
{
    size_t end = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (trimRight)
            line = TrimWhiteRight(line);
        if (!line.empty())
            std::memmove(text.data() + end, line.data(), line.size());
        end += line.size();
        if (end < text.size())
            text[end] = '\n';
        ++end;
    });
    text.resize(end);
    if (end > 0)
        text[end - 1] = '\n';
}

}  // namespace

std::string CifWorkingText(std::string source, int& blocks)
{
    blocks = 0;
    const auto isGlobal = [](std::string_view line) { return BeginsNoCase(TrimWhiteLeft(line), "data_global"); };
    bool global = false;
    ForEachLine(source, [&](std::string_view line) { global = global || isGlobal(line); });
    if (!global) {
        RewriteLines(source, true);
        return source;
    }
    // Lines before the global block stay where they are; the global block's lines are taken out.
    std::vector<std::string_view> globalLines, structureLines;
    std::vector<std::string_view>* collecting = &structureLines;
    ForEachLine(source, [&](std::string_view line) {
        line = TrimWhiteLeft(line);
        if (isGlobal(line)) {
            collecting = &globalLines;
            return;
        }
        if (BeginsNoCase(line, "data_"))
            collecting = &structureLines;
        collecting->push_back(line);
    });
    if (globalLines.empty() || structureLines.empty()) {
        RewriteLines(source, false);
        return source;
    }
    std::string text;
    text.reserve(source.size() + 1);
    for (const std::string_view line : structureLines) {
        AppendLine(text, line);
        if (!BeginsNoCase(line, "data_"))
            continue;
        ++blocks;
        for (const std::string_view globalLine : globalLines)
            AppendLine(text, globalLine);
    }
    return text;
}
