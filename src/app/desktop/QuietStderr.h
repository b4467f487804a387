#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace desktop {

// Libraries below SDL (ALSA's, Wayland's) print their own diagnostics while SDL looks for a device;
// the player gets our one line instead. Use only while no other thread of ours may write there.
class QuietStderr {
  public:
    QuietStderr() {
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

} // namespace desktop
