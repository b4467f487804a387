#pragma once

#include <filesystem>
#include <string>

namespace sim {

// A fresh private folder, removed with everything in it when this goes.
class TempDir {
  public:
    TempDir() = default;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    bool create(const std::string& prefix, std::string* error);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace sim
