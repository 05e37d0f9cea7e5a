#pragma once
// Saves what the window shows as a PNG.
#include <filesystem>

namespace eng {

class Window;

class Screenshot {
  public:
    // Reads the frame drawn so far (call before Present) and writes it; false (with a warning
    // naming the file) when it cannot be written.
    [[nodiscard]] static bool Save(const Window& window, const std::filesystem::path& file);
};

}  // namespace eng
