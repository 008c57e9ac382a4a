// Shared pieces of the fuzz targets: cutting one input into the
// configuration bytes and the four check texts, and catching the notice that
// a refused check shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"
#include "text_lines.h"

// The byte that separates the parts of a fuzz input: configuration, sender,
// To, Cc, Bcc. A missing part is empty; separators after the fifth part stay
// in the Bcc text.
constexpr char PART_SEPARATOR = '\x01';

struct CheckInput {
    std::string config, from, to, cc, bcc;
};

inline CheckInput splitCheckInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string* parts[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CheckInput input;
    parts[0] = &input.config;
    parts[1] = &input.from;
    parts[2] = &input.to;
    parts[3] = &input.cc;
    parts[4] = &input.bcc;
    std::size_t start = 0;
    for (int i = 0; i < 5; ++i) {
        std::size_t stop = i < 4 ? bytes.find(PART_SEPARATOR, start) : std::string::npos;
        if (stop == std::string::npos) stop = bytes.size();
        parts[i]->assign(bytes, start, stop - start);
        if (stop == bytes.size()) break;
        start = stop + 1;
    }
    return input;
}

// Entries of a field, split without the core's reader, by the tool's line
// reader: the targets judge the core's result by a reading of their own.
inline std::vector<std::string> entriesOf(const std::string& field)
{
    std::vector<std::string> entries;
    forEachLine(field, ZeroLengthLines::Skip, [&entries](const std::string& line) {
        entries.push_back(line);
        return true;
    });
    return entries;
}

// Every notice shown while it is installed, in order.
struct NoticeLog {
    struct Notice {
        std::string text, caption;
    };
    std::vector<Notice> notices;

    NoticeLog()
    {
        setNoticeReceiver([this](const std::string& text, const std::string& caption) {
            notices.push_back({text, caption});
        });
    }
    ~NoticeLog() { setNoticeReceiver(nullptr); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;
};

// Stops the run with a message; libFuzzer keeps the input as a crash.
[[noreturn]] void fuzzFailure(const char* what, const std::string& detail = std::string());
