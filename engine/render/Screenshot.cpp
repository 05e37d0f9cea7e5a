/*
 * Writes the window's current pixels to a PNG: the size is read from the window, the pixels are
 * packed as RGBA and stb_image_write encodes them.
 */
#include "engine/render/Screenshot.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace eng {

bool Screenshot::Save(const Window& window, const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    window.ReadPixels(rgba);
    const glm::ivec2 size = window.drawableSize();
    // The frame is opaque; stored alpha would only make viewers show a checkerboard.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // A folder that cannot be created is not reported here; the write below then fails and gives
    // the one warning.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        LogWarning("screenshot: cannot write " + file.string());
        return false;
    }
    Log("screenshot: saved " + file.string());
    return true;
}

}  // namespace eng
