#pragma once
// Reads and writes the save file "myData.json" in the data folder; one per scene. Every write
// replaces the whole file atomically, on the background writer: the frame never waits for the
// disk, and a read sees the newest state asked for.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/myData.h"

namespace kestrel {

class myDataFunc : public eng::Behaviour {
  public:
    // Run once the file has been read at scene start (the scene binds its start-up here).
    std::vector<std::function<void()>> StartIntitialization;
    static inline myDataFunc* Instance = nullptr;
    // Deletes the save file at every scene start, so each start begins from defaultData.
    bool deleteFileOnStart = false;
    std::string dataToJson;    // the text last written
    std::string dataFromJson;  // the text last read
    // The new player's whole profile in the save format; also the value of every key a save
    // file lacks.
    std::string defaultData;
    myData readMyData;   // the profile as read at scene start
    myData writeMyData;  // filled and serialised by every write
    std::string fileName = "myData.json";
    std::filesystem::path filePath;

    // A save is a few hundred bytes; anything this large is not one.
    static constexpr std::uintmax_t kMaxSaveBytes = std::uintmax_t{1} << 20;

    // A save file as the game goes on from it: the profile and the text now in the file.
    struct loadedSave {
        myData profile;
        std::string text;
    };
    // Reads the save file at path; every start-up path goes through here. A missing file is
    // created from defaultData. A file that is no save the game would write itself (not a
    // regular file, too large, not a JSON object, or one whose values had to be repaired or
    // dropped) is first kept beside it as "<name>.bad-N", with a warning, so nothing the
    // player had is ever written over; the file then holds defaultData or the repaired
    // profile.
    static loadedSave LoadSave(const std::filesystem::path& path, const std::string& defaultData);
    // Replaces the save file with text on the background writer.
    static void SaveText(const std::filesystem::path& path, std::string_view text);

    // Reads filePath into dataFromJson and readMyData through LoadSave.
    void ReadFromJson();
    // Saves the profile held by playerManager.
    void WriteToJson();
    // Saves the profile as read at scene start with privacy set; for the start-up scene,
    // which has no playerManager.
    void WritePrivacyToJson(bool privacy);

    // Whether a save of this scene has failed; the player is told once, by a notice on the
    // pages ("Progress could not be saved").
    bool saveFailed() const { return saveFailed_; }

    void Awake() override;
    void Start() override;
    // Reports a background write of this scene's save that failed.
    void Update() override;
    void OnDestroy() override;

  private:
    void EnsurePath();
    void WriteRecord();

    bool saveFailed_ = false;
    bool playerTold_ = false;
};

}  // namespace kestrel
