#include "platform/Log.h"

#include <cstdio>
#include <iterator>

namespace plat {

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        // One write per line so lines from two threads never interleave.
        std::string line = level == LogLevel::Error ? "[error] " : "[info] ";
        line.append(text);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (kept_.size() >= kMaxKeptLines) kept_.pop_front();
    kept_.push_back(LogLine{level, std::string(text)});
}

void Log::setEchoToStderr(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

std::vector<LogLine> Log::takeLines() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> lines(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
    kept_.clear();
    return lines;
}

} // namespace plat
