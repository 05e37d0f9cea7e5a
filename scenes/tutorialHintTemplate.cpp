/*
 * Chooses which lessons a teaching level shows and builds the hint that carries them. LessonsFor
 * takes the level order from the progression asset, loads the files of the earlier levels to learn
 * what the player has already met, and turns what is new into lessons sorted by place. Build takes
 * such a list, hangs a hidden board, label and hand over the button row, and gives their pointers
 * to a tutorialHintUI component. An empty list from the first step makes the second return null.
 */
#include "scenes/tutorialHintTemplate.h"

#include <algorithm>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levelProgressionSO.h"
#include "scenes/uiKit.h"
#include "ui/buttonsPanelUI.h"

namespace kestrel {

namespace {
using Env = gameplayManager::EnvLevelState;
using Mode = gameplayManager::HeroLevelState;
using lesson = tutorialHintUI::lesson;

// What the player meets, as the lessons name it: the grounds, and rock walls as one more kind.
enum class Sight { water, lava, hole, rocks };

struct sighting {
    Sight sight;
    float at;
};

// Lists grounds in file order, then rocks, so the result is not sorted by place. Kinds with no
// Sight, such as road, are left out.
std::vector<sighting> Sightings(const levelFile& level) {
    std::vector<sighting> seen;
    for (const levelFile::ground& g : level.grounds) {
        if (g.kind == Env::water) seen.push_back({Sight::water, g.start});
        if (g.kind == Env::lava) seen.push_back({Sight::lava, g.start});
        if (g.kind == Env::hole) seen.push_back({Sight::hole, g.start});
    }
    for (const levelFile::mark& rock : level.rocks) seen.push_back({Sight::rocks, rock.at});
    return seen;
}

// Only water asks for the surfboard; the other three ask for the glider. Rocks leave the switch
// and use the last return, so each path gives a lesson.
lesson LessonOf(const sighting& s) {
    switch (s.sight) {
        case Sight::water:
            return {s.at, Mode::surf, "WATER AHEAD — SURF!", tutorialHintUI::kSwitchLead};
        case Sight::lava:
            return {s.at, Mode::plane, "LAVA AHEAD — GLIDE!", tutorialHintUI::kGlideLead};
        case Sight::hole:
            return {s.at, Mode::plane, "HOLE AHEAD — GLIDE!", tutorialHintUI::kGlideLead};
        case Sight::rocks:
            break;
    }
    return {s.at, Mode::plane, "ROCKS AHEAD — GLIDE!", tutorialHintUI::kGlideLead};
}

// The road after the first water, where the board must go.
float RoadAfterFirstWater(const levelFile& level) {
    // Latches at the first water and stays set, so roads before it are passed over. Road at 0,
    // water at 40, lava at 60, road at 80 gives 80.
    bool inWater = false;
    for (const levelFile::ground& g : level.grounds) {
        if (g.kind == Env::water) inWater = true;
        if (inWater && g.kind == Env::road) return g.start;
    }
    // No road follows the water. The caller takes only values from 0 up, so -1 adds no lesson.
    return -1.f;
}
}  // namespace

std::vector<lesson> tutorialHintTemplate::LessonsFor(const std::string& levelName,
                                                     const levelFile& level) {
    auto progression = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    if (!progression) return {};
    const auto& entries = progression->sceneLevelsNames;
    const size_t limit = std::min(entries.size(), kTeachingLevels);
    // Starting at limit means "not found": a level past the teaching ones, or an unknown name,
    // gets no lessons.
    size_t index = limit;
    for (size_t i = 0; i < limit; ++i)
        if (entries[i].levelSceneName == levelName) index = i;
    if (index == limit) return {};

    std::set<Sight> known;
    // An earlier level that fails to load is skipped, so its sights still count as new here.
    for (size_t i = 0; i < index; ++i) {
        std::string error;
        if (const auto earlier = levelFile::Load(entries[i].levelSceneName, error))
            for (const sighting& s : Sightings(*earlier)) known.insert(s.sight);
    }
    std::vector<lesson> lessons;
    if (index == 0) {
        // Up from the start line until the racer is a little way down the road.
        lessons.push_back({tutorialHintUI::kLead, Mode::bike, "TAP BIKE TO RIDE!"});
        if (const float road = RoadAfterFirstWater(level); road >= 0.f)
            lessons.push_back({road, Mode::bike, "ROAD AHEAD — BIKE!", tutorialHintUI::kSwitchLead});
    }
    // insert reports true only the first time a kind goes in, so one set filters out both earlier
    // levels and repeats within this one.
    for (const sighting& s : Sightings(level))
        if (known.insert(s.sight).second) lessons.push_back(LessonOf(s));
    std::sort(lessons.begin(), lessons.end(),
              [](const lesson& a, const lesson& b) { return a.at < b.at; });
    return lessons;
}

tutorialHintUI* tutorialHintTemplate::Build(buttonsPanelUI& row, std::vector<lesson> lessons) {
    if (lessons.empty()) return nullptr;
    eng::Transform& rowTransform = row.transform();
    eng::GameObject* holder = uiKit::FullScreen("Tutorial", rowTransform);
    auto* tutorial = holder->AddComponent<tutorialHintUI>();
    tutorial->lessons = std::move(lessons);
    // Stops at the shorter of the two lists; a slot without a button keeps its initial position.
    for (size_t i = 0; i < row.allHeroStates.size() && i < tutorial->buttonPositions.size(); ++i)
        if (eng::GameObject* button = row.allHeroStates[i].buttonObject.get())
            tutorial->buttonPositions[i] = eng::RectTransform::Of(*button).anchoredPosition();

    // A child of its own, so hiding the hint leaves the holder with the component active.
    eng::GameObject* hint = uiKit::FullScreen("Hint", holder->transform());
    eng::Image* board = uiKit::Panel("Hint Board", hint->transform(), uiKit::kCentre, {0, 470},
                                     {900, 130}, uiKit::kPanel, 40);
    board->SetRaycastTarget(false);
    eng::Text* label = uiKit::Label("Hint Label", board->transform(), uiKit::kCentre, {0, 0},
                                    {860, 110}, "", 62, uiKit::kGold);
    label->SetBestFit(true);
    tutorial->labelText = label;
    // A hand pointing down at the button (DejaVu's pointing index).
    eng::Text* hand =
        uiKit::Label("Hand", hint->transform(), uiKit::kCentre, {0, 0}, {200, 200}, "\u261F", 150);
    hand->SetRaycastTarget(false);
    tutorial->hand = &hand->transform();
    tutorial->hintObj = hint;
    hint->SetActive(false);
    return tutorial;
}

}  // namespace kestrel
