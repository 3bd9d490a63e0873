#pragma once

#include <filesystem>
#include <string>

// A fresh folder of the test's own under the system's temp folder, removed with everything in
// it at the end of its scope, unless keep() was called (to look at what a failing test left).
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};
