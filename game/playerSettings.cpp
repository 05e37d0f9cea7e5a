/*
 * Reads, checks, applies and writes the player's settings. LoadCurrent gets them through Load and
 * passes them to Use, which stores them in the single object behind InForce and pushes them to
 * audio, haptics and the renderer; Change calls Use with new settings and then saves them.
 * FromJson accepts a text whole or not at all, and Load answers a refused one with KeepAside,
 * which returns the defaults.
 */
#include "game/playerSettings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/render/RenderPreset.h"
#include "engine/render/Renderer.h"
#include "services/hapticPlugin.h"

namespace kestrel {

namespace {
using quality = playerSettings::quality;
constexpr quality kQualities[] = {quality::low, quality::medium, quality::high};

// The static is built at the first call, so the defaults are there for whoever asks first,
// whatever the start-up order.
playerSettings& InForce() {
    static playerSettings settings;
    return settings;
}

// A missing key succeeds and leaves out as the caller set it, which is how defaults survive. The
// contains test must come first, as operator[] on a const json may not be given a missing key.
// Nothing is converted: a 1 is refused like any other non-boolean.
bool ReadSwitch(const nlohmann::json& json, const char* key, bool& out, std::string& problem) {
    if (!json.contains(key)) return true;
    if (!json[key].is_boolean()) {
        problem = std::string("has a \"") + key + "\" that is not true or false";
        return false;
    }
    out = json[key].get<bool>();
    return true;
}

bool ReadQuality(const nlohmann::json& json, quality& out, std::string& problem) {
    if (!json.contains("graphics")) return true;
    const nlohmann::json& value = json["graphics"];
    // The match is exact: "HIGH" is found, "high" is refused. is_string is tested first because
    // get<std::string> throws on another type.
    for (quality q : kQualities)
        if (value.is_string() && value.get<std::string>() == playerSettings::Name(q)) {
            out = q;
            return true;
        }
    problem = "has a \"graphics\" that is not LOW, MEDIUM or HIGH";
    return false;
}

// Moves the damaged file aside and writes the defaults in its place; a file that cannot be
// moved is left as it is, and the defaults are used without writing over it.
playerSettings KeepAside(const std::filesystem::path& path, const std::string& problem) {
    const std::string shown = path.filename().string();
    std::string error;
    if (auto aside = eng::Files::MoveAside(path, error)) {
        eng::LogWarning("settings file " + shown + " " + problem + "; kept it as " +
                        aside->filename().string() + " and went on with the default settings");
        playerSettings::Save(path, playerSettings{});
    } else {
        eng::LogWarning("settings file " + shown + " " + problem +
                        " and could not be kept aside (" + error +
                        "); went on with the default settings");
    }
    return playerSettings{};
}
}  // namespace

// A value outside the enum also ends at "MEDIUM", so ToJson always writes a name that ReadQuality
// accepts.
const char* playerSettings::Name(quality q) {
    switch (q) {
        case quality::low:
            return "LOW";
        case quality::high:
            return "HIGH";
        case quality::medium:
            break;
    }
    return "MEDIUM";
}

const std::shared_ptr<const eng::RenderPreset>& playerSettings::Preset(quality q) {
    switch (q) {
        case quality::low:
            return eng::RenderPreset::Low();
        case quality::high:
            return eng::RenderPreset::High();
        case quality::medium:
            break;
    }
    return eng::RenderPreset::Medium();
}

std::string playerSettings::ToJson() const {
    // ordered_json keeps the keys in the order they are set here; plain json would sort them and
    // put "graphics" first.
    nlohmann::ordered_json json;
    json["sound"] = sound;
    json["music"] = music;
    json["vibration"] = vibration;
    json["graphics"] = Name(graphics);
    return json.dump(2) + "\n";
}

std::optional<playerSettings> playerSettings::FromJson(const std::string& text,
                                                       std::string& problem) {
    // With exceptions off, text that cannot be parsed gives a discarded value, so the one
    // is_object test refuses both broken text and valid JSON such as [].
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    playerSettings read;
    // The chain stops at the first bad value, so problem describes that one, and the fields
    // already read are dropped with the rest.
    if (!ReadSwitch(json, "sound", read.sound, problem) ||
        !ReadSwitch(json, "music", read.music, problem) ||
        !ReadSwitch(json, "vibration", read.vibration, problem) ||
        !ReadQuality(json, read.graphics, problem))
        return std::nullopt;
    return read;
}

playerSettings playerSettings::Load(const std::filesystem::path& path) {
    eng::Files::ReadResult read = eng::Files::Read(path, kMaxBytes);
    if (read.status == eng::Files::ReadResult::Status::missing) {
        Save(path, playerSettings{});
        return playerSettings{};
    }
    // A missing file was dealt with above; any other failed read is handled like a damaged file.
    if (!read.ok()) return KeepAside(path, read.problem);
    std::string problem;
    if (auto settings = FromJson(read.text, problem)) return *settings;
    return KeepAside(path, problem);
}

void playerSettings::Save(const std::filesystem::path& path, const playerSettings& settings) {
    eng::Files::WriteInBackground(path, settings.ToJson());
}

const playerSettings& playerSettings::Current() { return InForce(); }

void playerSettings::LoadCurrent() { Use(Load(eng::Files::DataPath(kFileName))); }

void playerSettings::Change(const playerSettings& settings) {
    Use(settings);
    Save(eng::Files::DataPath(kFileName), settings);
}

void playerSettings::Use(const playerSettings& s) {
    InForce() = s;
    eng::Audio::Get().SetSoundEnabled(s.sound);
    eng::Audio::Get().SetMusicEnabled(s.music);
    hapticPlugin::Get().SetHapticsActive(s.vibration);
    // With no world yet, the quality is just stored: this call does not reach a renderer created
    // later.
    if (!eng::World::Exists()) return;
    if (eng::Renderer* renderer = eng::World::Current().FindSystem<eng::Renderer>())
        renderer->SetPreset(Preset(s.graphics));
}

}  // namespace kestrel
