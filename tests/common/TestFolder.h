#pragma once
// A scratch folder of this test process: unique per process, so test runs of several
// checkouts on one machine never share files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path TestFolder(std::string_view tag) {
    return std::filesystem::temp_directory_path() /
           ("kestrel-" + std::string(tag) + "-" + std::to_string(::getpid()));
}
