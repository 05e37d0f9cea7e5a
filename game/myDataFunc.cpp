#include "game/myDataFunc.h"

#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/gameplaySettingsSO.h"
#include "game/playerManager.h"

namespace kestrel {

namespace {
// First name "<file>.bad-N" not taken yet, so an earlier kept file is never replaced.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".bad-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}
}  // namespace

void myDataFunc::Awake() { Instance = this; }

void myDataFunc::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void myDataFunc::Start() {
    filePath = eng::Files::DataPath(fileName);
    if (deleteFileOnStart) {
        std::error_code ec;
        std::filesystem::remove(filePath, ec);
    }
    ReadFromJson();
    writeMyData = myData{};
    for (const auto& action : StartIntitialization) action();
}

void myDataFunc::ReadFromJson() {
    EnsurePath();
    const NewPlayer fresh = NewPlayerProfile();
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) eng::Files::WriteAtomic(filePath, fresh.text);
    auto text = eng::Files::ReadAll(filePath);
    std::optional<myData> parsed;
    if (text) parsed = myData::FromJson(*text, fresh.profile, fileName);
    if (!parsed) {
        StartFromDefault(fresh, text ? "is not a JSON object" : "cannot be read");
        return;
    }
    dataFromJson = std::move(*text);
    readMyData = *parsed;
    if (auto settings = eng::Assets::Load<gameplaySettingsSO>("GameplaySettings"))
        readMyData.RepairIndices(*settings, fresh.profile, fileName);
}

void myDataFunc::WriteToJson() {
    if (!playerManager::Instance) {
        eng::LogWarning("no playerManager in this scene; the profile was not saved");
        return;
    }
    writeMyData = *playerManager::Instance;
    WriteRecord();
}

void myDataFunc::WritePrivacyToJson(bool privacy) {
    writeMyData = readMyData;
    writeMyData.privacy = privacy;
    WriteRecord();
}

void myDataFunc::WriteRecord() {
    EnsurePath();
    dataToJson = writeMyData.ToJson();
    eng::Files::WriteAtomic(filePath, dataToJson);
}

void myDataFunc::EnsurePath() {
    if (filePath.empty()) filePath = eng::Files::DataPath(fileName);
}

myDataFunc::NewPlayer myDataFunc::NewPlayerProfile() const {
    if (auto parsed = myData::FromJson(defaultData, myData{}, "defaultData"))
        return {*parsed, defaultData};
    eng::LogWarning("defaultData is not a profile; a new player starts from an empty one");
    return {myData{}, myData{}.ToJson()};
}

void myDataFunc::StartFromDefault(const NewPlayer& fresh, const std::string& problem) {
    const std::string shown = filePath.filename().string();
    const auto aside = FreeAsideName(filePath);
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) {
        eng::LogWarning("save file " + shown + " " + problem +
                        "; starting from the default profile");
    } else {
        std::filesystem::rename(filePath, aside, ec);
        if (ec) {
            // Leave a file we could not keep where it is rather than write over it now.
            eng::LogWarning("save file " + shown + " " + problem +
                            " and could not be kept aside (" + ec.message() +
                            "); starting from the default profile");
        } else {
            eng::LogWarning("save file " + shown + " " + problem + "; kept it as " +
                            aside.filename().string() + " and started from the default profile");
            eng::Files::WriteAtomic(filePath, fresh.text);
        }
    }
    readMyData = fresh.profile;
    dataFromJson = fresh.text;
}

}  // namespace kestrel
