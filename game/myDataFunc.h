#pragma once
// Reads and writes the save file "myData.json" in the data folder; one per scene. Every write
// replaces the whole file atomically.
#include <filesystem>
#include <functional>
#include <string>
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

    // Reads filePath into dataFromJson and readMyData. A file that cannot be read or parsed is
    // kept under a new name beside it, with a warning, and the game goes on from defaultData.
    void ReadFromJson();
    // Saves the profile held by playerManager.
    void WriteToJson();
    // Saves the profile as read at scene start with privacy set; for the start-up scene,
    // which has no playerManager.
    void WritePrivacyToJson(bool privacy);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The new player's profile, and the text a new save file starts with: defaultData, or an
    // empty profile when defaultData is unusable.
    struct NewPlayer {
        myData profile;
        std::string text;
    };
    NewPlayer NewPlayerProfile() const;
    void EnsurePath();
    void WriteRecord();
    void StartFromDefault(const NewPlayer& fresh, const std::string& problem);
};

}  // namespace kestrel
