#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The platform log. Lines go to standard error ("[info] ..." / "[error] ...") and are also kept until
// the next takeLines(), so a runner can show or check them. Safe to write from any thread: advertising
// callbacks log from their own.
class Log {
  public:
    // Kept lines beyond this drop the oldest, so a program that never takes them stays bounded.
    static constexpr std::size_t kMaxKeptLines = 4096;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setEchoToStderr(bool echo);

    // The lines written since the last call, oldest first; clears them.
    std::vector<LogLine> takeLines();

  private:
    mutable std::mutex mutex_;
    bool echo_ = true;
    std::deque<LogLine> kept_;
};

} // namespace plat
