// Level settings: the shipped ones read cleanly and the meadow's file is the defaults; a bad
// value names the file and field and keeps a sound default; and in every level of the
// progression the scenery beside the course keeps off every ground and the finish area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "devtools/headlessRace.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameManager.h"
#include "game/levelProgressionSO.h"
#include "saveFolderTest.h"
#include "scenes/courseScenery.h"
#include "scenes/levelSettingSO.h"
#include "scenes/sceneCatalog.h"
#include "scenes/sceneryInstances.h"

namespace {

using kestrel::levelSettingSO;
using nlohmann::json;

// Shared by the tests that read setting files directly, with no scene or world. The log capture is
// a member, so it is already listening when SetUp runs and starts afresh for each test.
class settingFiles : public ::testing::Test {
  protected:
    void SetUp() override { eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets"); }
    eng::LogCapture log;
};

TEST_F(settingFiles, EveryShippedSettingReadsCleanlyAndTheMeadowIsTheDefaults) {
    int settings = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(KESTREL_SOURCE_DIR "/assets/settings")) {
        const std::string name = file.path().stem().string();
        SCOPED_TRACE(name);
        // An empty text means that a level may use this name. The load below then shows that the
        // file can be read as well.
        EXPECT_EQ(levelSettingSO::ProblemWith(name), "");
        const auto setting = eng::Assets::Load<levelSettingSO>(levelSettingSO::AssetOf(name));
        ASSERT_TRUE(setting);
        EXPECT_FALSE(setting->scenery.empty());
        ++settings;
    }
    // The front line is only fetched when the check fails, and then there is at least one. The
    // check stands before the lookup of a missing setting below, so a warning about that name
    // would not count against the shipped files.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // Keeps the test from passing on an empty folder, where the loop would check nothing.
    EXPECT_GE(settings, 3);
    // A level without a setting looks as the meadow does, and the meadow as it always did.
    EXPECT_EQ(*levelSettingSO::Named("meadow"), levelSettingSO{});
    // The fallback for an unknown name is the full set of defaults, compared as a whole value.
    EXPECT_EQ(*levelSettingSO::Named("no-such-setting"), levelSettingSO{});
}

// One bad value put into the meadow's file, the first problem it must raise, and a predicate
// telling which value the setting holds afterwards.
struct badSetting {
    const char* field;  // JSON pointer into the meadow's file
    json value;
    const char* warning;
    std::function<bool(const levelSettingSO&)> keeps;
};

class settingMalformed : public settingFiles, public ::testing::WithParamInterface<badSetting> {};

TEST_P(settingMalformed, NamesTheFieldAndKeepsASoundValue) {
    const badSetting& c = GetParam();
    // Copies the document, so the change below stays in this test and does not touch what the
    // asset loader handed out.
    json file = *eng::Assets::LoadJson("settings/meadow");
    file[json::json_pointer(c.field)] = c.value;
    // Starts from the defaults, so a refused field shows the default it kept.
    levelSettingSO setting;
    eng::JsonReader reader(file, "meadow.json");
    setting.Read(reader);
    ASSERT_FALSE(reader.ok());
    // Only the first problem is compared. Its prefix is the name given to the reader above, not a
    // path.
    EXPECT_EQ(reader.problems().front().Text(), std::string("meadow.json: ") + c.warning);
    EXPECT_TRUE(c.keeps(setting));
}

// What is kept depends on the kind of mistake. A value outside its range leaves the default, so a
// maxHeight of 5000 stays 7. A pair in the wrong order goes back to both defaults for the fog and
// for sceneryNear and sceneryFar, but a minHeight of 9 above a maxHeight of 7 raises maxHeight to
// 9. An unknown shape leaves the list with its two entries.
INSTANTIATE_TEST_SUITE_P(
    Fields, settingMalformed,
    ::testing::Values(
        badSetting{"/scenery/0/shape", "palm", "scenery[0].shape is not the name of a value",
                   [](const auto& s) { return s.scenery.size() == 2; }},
        badSetting{"/scenery/1/minHeight", 9.0, "scenery[1].minHeight is above maxHeight",
                   [](const auto& s) { return s.scenery[1].maxHeight == 9.f; }},
        badSetting{"/scenery/1/maxHeight", 5000.0,
                   "scenery[1].maxHeight is 5000, outside 0.1 to 200",
                   [](const auto& s) { return s.scenery[1].maxHeight == 7.f; }},
        badSetting{"/fogStart", 400.0, "fogStart does not come before fogEnd",
                   [](const auto& s) { return s.fogStart == 40.f && s.fogEnd == 190.f; }},
        badSetting{"/scenerySpacing", 0.0, "scenerySpacing is 0, outside 2 to 1000",
                   [](const auto& s) { return s.scenerySpacing == 12.f; }},
        badSetting{"/lights/spacing", 0.5, "lights.spacing is 0.5, outside 5 to 1000",
                   [](const auto& s) { return s.lights.spacing == 0.f; }},
        badSetting{"/sceneryNear", 30.0, "sceneryNear is beyond sceneryFar",
                   [](const auto& s) { return s.sceneryNear == 4.f && s.sceneryFar == 18.f; }},
        badSetting{"/waterDeep", json::array({0, 0}), "waterDeep has the wrong form",
                   [](const auto& s) { return s.waterDeep == levelSettingSO{}.waterDeep; }}));

// The form of the name is judged apart from whether the file exists. "Desert" is refused for its
// capital even though desert is a setting; on a disk that ignores case, looking for the file alone
// would let it through.
TEST_F(settingFiles, ALevelNamesOnlyAPlainSettingThatExists) {
    struct {
        const char* name;
        const char* problem;
    } cases[] = {{"desert", ""},
                 {"snow", ""},
                 {"sea", "names no setting: there is no assets/settings/sea.json"},
                 {"../levels/Level 1", "is not a plain lower-case name"},
                 {"Desert", "is not a plain lower-case name"},
                 {"", "is not a plain lower-case name"}};
    for (const auto& c : cases) EXPECT_EQ(levelSettingSO::ProblemWith(c.name), c.problem) << c.name;
}

// Every level scene of the progression, as the game builds it.
class levelScenery : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
    }
};

// A flat box of the ground, seen from above: centre and half-axes.
struct footprint {
    // In all three vectors x is the world's x and y is the world's z. Each half-axis holds a
    // direction and, as its length, half the box's size that way.
    glm::vec2 centre;
    glm::vec2 halfX;
    glm::vec2 halfZ;
};

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }

// Reads the box from the columns of its matrix: the fourth is the position, the first and third
// are where the unit x and z axes end up. Halving them suits a mesh one unit wide centred on its
// origin. A box scaled 6 wide along x has a first column of (6, 0, 0) and so a halfX of (3, 0).
footprint FootprintOf(const glm::mat4& m) {
    return {Flat(glm::vec3(m[3])), Flat(glm::vec3(m[0])) / 2.f, Flat(glm::vec3(m[2])) / 2.f};
}

// Whether a circle reaches into a box (the box grown by the radius, which errs on the safe
// side at its corners).
bool Reaches(const footprint& box, glm::vec2 centre, float radius) {
    const glm::vec2 d = centre - box.centre;
    // Measures the centre's distance along each box axis; being clear on one axis is enough to be
    // outside. With a half-size of 3 and a radius of 1, a distance of 3.5 still reaches in, while
    // 4 only touches and counts as clear.
    for (glm::vec2 half : {box.halfX, box.halfZ}) {
        const float extent = glm::length(half);
        // A box with no width covers no ground, and dividing by its length would give no usable
        // direction.
        if (extent <= 0.f) return false;
        if (std::abs(glm::dot(d, half / extent)) >= extent + radius) return false;
    }
    return true;
}

TEST_F(levelScenery, NoPlantRockOrLampStandsOnAnyGroundOrTheFinishArea) {
    const auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(progression);
    for (const auto& entry : progression->sceneLevelsNames) {
        SCOPED_TRACE(entry.levelSceneName);
        ASSERT_TRUE(kestrel::headlessRace::ChooseLevel(entry.levelSceneName));
        // Going through "Loading" makes the game pick the chosen level itself. It also leaves the
        // level of the previous round, whose gameManager would otherwise end the wait below at
        // once.
        world.LoadNow("Loading");
        for (int i = 0; i < 600 && !kestrel::gameManager::Instance; ++i) Frame();
        ASSERT_TRUE(kestrel::gameManager::Instance);

        std::vector<footprint> grounds;
        const kestrel::sceneryInstances* roadside = nullptr;
        // A std::function because it calls itself to walk down through the children.
        std::function<void(eng::GameObject&)> collect = [&](eng::GameObject& go) {
            const std::string& name = go.name();
            // The roadside holds sceneryInstances too, so it must be picked out by name before the
            // general case. Otherwise its plants would join the grounds and each would be found
            // standing on itself.
            if (name == kestrel::courseScenery::kRoadsideName)
                roadside = go.GetComponent<kestrel::sceneryInstances>();
            else if (auto* drawn = go.GetComponent<kestrel::sceneryInstances>())
                for (const auto& b : drawn->batches())
                    for (const glm::mat4& m : b.matrices) grounds.push_back(FootprintOf(m));
            else if (name == "Water" || name == "Lava" || name == "Finish Floor")
                grounds.push_back(FootprintOf(go.transform().localToWorldMatrix()));
            for (eng::Transform* child : go.transform().children()) collect(child->gameObject());
        };
        for (eng::GameObject* root : world.activeScene().RootObjects()) collect(*root);
        ASSERT_TRUE(roadside);
        // With no grounds the loop below would compare nothing and pass.
        ASSERT_FALSE(grounds.empty());

        int pieces = 0;
        for (const auto& b : roadside->batches())
            for (const glm::mat4& m : b.matrices) {
                ++pieces;
                const footprint piece = FootprintOf(m);
                // The longer half-axis serves as the radius in every direction, so a piece of
                // half-size 1 by 0.6 is tested as a circle of radius 1 whichever way it is turned.
                const float radius = std::max(glm::length(piece.halfX), glm::length(piece.halfZ));
                for (const footprint& ground : grounds)
                    ASSERT_FALSE(Reaches(ground, piece.centre, radius))
                        << "a piece at (" << piece.centre.x << ", " << piece.centre.y
                        << ") reaches onto the ground at (" << ground.centre.x << ", "
                        << ground.centre.y << "), half " << glm::length(ground.halfX) << " x "
                        << glm::length(ground.halfZ) << ", radius " << radius;
            }
        // Shows that the roadside had pieces to test in this level.
        EXPECT_GT(pieces, 0);
    }
}

}  // namespace
