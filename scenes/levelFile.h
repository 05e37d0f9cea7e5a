#pragma once
// One level scene as designer data, "assets/levels/NAME.json": the course, the racers'
// lanes, the ground stretches, the props along the course, the finish, the two bots and the
// scene values. Distances are metres along the course from its start; lanes are metres to
// the right of the course line.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "game/gameplayManager.h"
#include "scenes/levelSettingSO.h"

namespace kestrel {

struct levelFile {
    // A stretch of ground from `start` up to the next stretch.
    struct ground {
        gameplayManager::EnvLevelState kind = gameplayManager::EnvLevelState::road;
        float start = 0.f;
        float waterHeight = 0.f;
        void Read(eng::JsonReader& r);
    };
    struct coin {
        float at = 0.f;
        float lane = 0.f;
        int32_t money = 1;
        void Read(eng::JsonReader& r);
    };
    struct speedZone {
        float at = 0.f;
        float targetSpeed = 10.f;
        float acceleration = 2.f;
        float deadTime = 60.f;
        float speedChangeTime = 1.f;
        void Read(eng::JsonReader& r);
    };
    // A rock warning or a rock.
    struct mark {
        float at = 0.f;
        float lane = 0.f;
        void Read(eng::JsonReader& r);
    };
    struct finishLayout {
        // One cube per entry, in the order the jump reaches them.
        std::vector<int32_t> multipliers;
        float cubeLength = 4.f;
        // Metres from the course's end to the first cube.
        float gap = 3.f;
        // Columns and rows of the block wall the force sphere bursts open.
        int32_t blockColumns = 6;
        int32_t blockRows = 3;
        void Read(eng::JsonReader& r);
    };
    struct bot {
        int32_t number = 0;
        bool boss = false;
        float lane = 0.f;
        // hero::SwitchType.
        int32_t switchType = 2;
        float startMinDel = 0.3f;
        float startMaxDel = 0.8f;
        float reactMinDel = 0.2f;
        float reactMaxDel = 0.6f;
        float flyTime = 2.f;
        // Multiplies the bot's mode speeds (1: the bot assets as they are).
        float speedFactor = 1.f;
        // Row of the settings' character list this bot wears.
        int32_t model = 1;
        void Read(eng::JsonReader& r);
    };
    struct pose {
        glm::vec3 position{0.f};
        glm::vec3 euler{0.f};
        void Read(eng::JsonReader& r);
    };
    struct cameraPoses {
        pose start{{1.5f, 3.f, -5.5f}, {16.f, -10.f, 0.f}};
        glm::vec3 startParentEul{0.f, 0.f, 0.f};
        pose move{{0.f, 4.2f, -7.5f}, {18.f, 0.f, 0.f}};
        pose close{{0.f, 4.f, -7.f}, {18.f, 0.f, 0.f}};
        pose far{{0.f, 5.5f, -10.f}, {20.f, 0.f, 0.f}};
        pose finalRun{{0.f, 3.f, -8.f}, {14.f, 0.f, 0.f}};
        pose finalJump{{6.f, 5.f, -9.f}, {18.f, -25.f, 0.f}};
        bool rotationFollow = true;
        void Read(eng::JsonReader& r);
    };

    float myTimeScale = 1.f;
    std::vector<glm::vec3> course;
    float playerLane = 0.f;
    std::vector<ground> grounds;
    std::vector<coin> coins;
    std::vector<speedZone> speedZones;
    std::vector<mark> rockWarnings;
    std::vector<mark> rocks;
    float preFinish = 0.f;
    float finish = 0.f;
    finishLayout finishArea;
    std::vector<bot> bots;
    cameraPoses camera;
    // Seed of the scenery's placement (trees, hills), apart from the race's random source.
    uint32_t scenerySeed = 1;
    // The look of the level: the name of its "assets/settings/NAME.json".
    std::string setting = levelSettingSO::kDefault;

    void Read(eng::JsonReader& r);
    // The kind of ground at a distance along the course (road before its start).
    gameplayManager::EnvLevelState GroundAt(float distance) const;

    // The file's path for messages: "assets/levels/NAME.json".
    static std::string SourceOf(std::string_view levelName);
    // Reads assets/levels/NAME.json. Nothing when the file is missing or malformed; then
    // `error` names the file and the first field at fault.
    static std::optional<levelFile> Load(std::string_view levelName, std::string& error);
    // The same from parsed text; `source` names the file in messages.
    static std::optional<levelFile> FromJson(const nlohmann::json& json, const std::string& source,
                                             std::string& error);

  private:
    // Checks what the field-by-field reading cannot: orders, counts and distances.
    void Check(eng::JsonReader& r) const;
};

}  // namespace kestrel
