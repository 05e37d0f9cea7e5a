#pragma once
// The player's own choices, kept in "settings.json" in the data folder apart from the save
// file: sound, music and vibration on or off, and the graphics quality (one of the renderer's
// three presets). Read once at start-up; a change applies at once (eng::Audio's switches, the
// haptic plug-in's flag, the current world's renderer) and is written back atomically on the
// background writer. A file that is not settings is kept beside it as "settings.json.bad-N"
// with one warning, and the defaults are used and written in its place. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace eng {
struct RenderPreset;
}

namespace kestrel {

struct playerSettings {
    enum class quality : int32_t { low = 0, medium = 1, high = 2 };
    static constexpr const char* kFileName = "settings.json";
    // A settings file is a few dozen bytes; anything this large is not one.
    static constexpr std::uintmax_t kMaxBytes = 4096;

    bool sound = true;
    bool music = true;
    bool vibration = true;
    quality graphics = quality::medium;

    bool operator==(const playerSettings&) const = default;

    std::string ToJson() const;
    // Nothing when the text is not settings, with the reason in `problem`. Keys it lacks keep
    // their defaults; keys it does not know are ignored.
    static std::optional<playerSettings> FromJson(const std::string& text, std::string& problem);
    // "LOW", "MEDIUM", "HIGH": the file's and the page's name of a quality.
    static const char* Name(quality q);
    static const std::shared_ptr<const eng::RenderPreset>& Preset(quality q);

    // Reads the file at path: a missing one is written with the defaults; a damaged one is
    // kept aside (see above).
    static playerSettings Load(const std::filesystem::path& path);
    static void Save(const std::filesystem::path& path, const playerSettings& settings);

    // The settings in force: the defaults until LoadCurrent.
    static const playerSettings& Current();
    // Reads the data folder's file and uses it.
    static void LoadCurrent();
    // Makes `settings` the ones in force and applies them to the sound, the vibration and the
    // current world's renderer (if any).
    static void Use(const playerSettings& settings);
    // Use, then save to the data folder.
    static void Change(const playerSettings& settings);
};

}  // namespace kestrel
