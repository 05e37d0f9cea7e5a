#include "game/myDataFunc.h"

#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/gameplaySettingsSO.h"
#include "game/playerManager.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
using loadedSave = myDataFunc::loadedSave;

// The new player's profile and the text a new save file starts with: defaultData, or an empty
// profile when defaultData is unusable.
loadedSave NewPlayerProfile(const std::string& defaultData) {
    if (auto parsed = myData::FromJson(defaultData, myData{}, "defaultData"))
        return {*parsed, defaultData};
    eng::LogWarning("defaultData is not a profile; a new player starts from an empty one");
    return {myData{}, myData{}.ToJson()};
}

// Moves the file at path aside and puts `next` in its place; `problem` and `goingOn` complete
// the warning. A file that cannot be moved is left where it is and nothing is written over it.
loadedSave KeepAside(const std::filesystem::path& path, const std::string& problem, loadedSave next,
                     const std::string& goingOn) {
    const std::string shown = path.filename().string();
    std::string error;
    if (auto aside = eng::Files::MoveAside(path, error)) {
        eng::LogWarning("save file " + shown + " " + problem + "; kept it as " +
                        aside->filename().string() + " and " + goingOn);
        myDataFunc::SaveText(path, next.text);
    } else {
        eng::LogWarning("save file " + shown + " " + problem + " and could not be kept aside (" +
                        error + "); " + goingOn);
    }
    return next;
}
}  // namespace

void myDataFunc::Awake() { Instance = this; }

void myDataFunc::OnDestroy() {
    // Coins the profile has not saved yet go before this handler does.
    if (Instance == this && playerManager::Instance && playerManager::Instance->coinsUnsaved())
        playerManager::Instance->SaveValues();
    if (Instance == this) Instance = nullptr;
}

void myDataFunc::Start() {
    filePath = eng::Files::DataPath(fileName);
    if (deleteFileOnStart) {
        // A write still waiting would bring the file back after the delete.
        eng::Files::DrainWrites();
        std::error_code ec;
        std::filesystem::remove(filePath, ec);
    }
    ReadFromJson();
    writeMyData = myData{};
    for (const auto& action : StartIntitialization) action();
}

void myDataFunc::Update() {
    if (filePath.empty()) return;
    if (auto failure = eng::Files::TakeWriteFailure(filePath)) {
        eng::LogWarning("progress could not be saved: " + *failure);
        saveFailed_ = true;
    }
    // Told once, as soon as the scene has pages to show it on.
    if (saveFailed_ && !playerTold_ && uiManager::Instance) {
        uiManager::Instance->ActivateSaveFailed();
        playerTold_ = true;
    }
}

myDataFunc::loadedSave myDataFunc::LoadSave(const std::filesystem::path& path,
                                            const std::string& defaultData) {
    const std::string name = path.filename().string();
    loadedSave fresh = NewPlayerProfile(defaultData);
    const std::string startOver = "started from the default profile";
    eng::Files::ReadResult read = eng::Files::Read(path, kMaxSaveBytes);
    if (read.status == eng::Files::ReadResult::Status::missing) {
        SaveText(path, fresh.text);
        return fresh;
    }
    if (!read.ok()) return KeepAside(path, read.problem, std::move(fresh), startOver);
    auto parsed = myData::FromJson(read.text, fresh.profile, name);
    if (!parsed) return KeepAside(path, "is not a JSON object", std::move(fresh), startOver);
    if (auto settings = eng::Assets::Load<gameplaySettingsSO>("GameplaySettings"))
        parsed->RepairIndices(*settings, fresh.profile, name);
    // Anything but the text the game itself writes for this profile lost or changed something
    // on the way (a repair, a dropped key, a number in another form): keep the original.
    std::string written = parsed->ToJson();
    if (written != read.text)
        return KeepAside(path, "is not as the game writes it", {*parsed, std::move(written)},
                         "went on with the profile as read");
    return {*parsed, std::move(read.text)};
}

void myDataFunc::SaveText(const std::filesystem::path& path, std::string_view text) {
    eng::Files::WriteInBackground(path, text);
}

void myDataFunc::ReadFromJson() {
    EnsurePath();
    loadedSave loaded = LoadSave(filePath, defaultData);
    readMyData = std::move(loaded.profile);
    dataFromJson = std::move(loaded.text);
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
    writeMyData.WriteJson(dataToJson);
    SaveText(filePath, dataToJson);
}

void myDataFunc::EnsurePath() {
    if (filePath.empty()) filePath = eng::Files::DataPath(fileName);
}

}  // namespace kestrel
