#include "headless/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace sim {

bool TempDir::create(const std::string& prefix, std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp makes the folder with a name nobody else can have chosen, readable by us alone.
    if (!mkdtemp(buf.data())) {
        if (error)
            *error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = buf.data();
    return true;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace sim
