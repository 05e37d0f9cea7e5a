/*
 * Chooses the hero mode that suits a position along the course. UseInLevels installs the hooks,
 * and JoinLevel then reduces each assembled level to ground stretches and glide spans. Wanted
 * answers from these through ModeFor, unless the style fixes the mode or asks for none.
 */
#include "devtools/autopilot.h"

#include "devtools/pageAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/path/CoursePath.h"
#include "scenes/levelAssembler.h"
#include "scenes/loadingScene.h"

namespace kestrel {

using Mode = gameplayManager::HeroLevelState;
using Env = gameplayManager::EnvLevelState;

namespace {
constexpr std::pair<autopilot::Style, std::string_view> kNames[] = {
    {autopilot::Style::good, "good"},     {autopilot::Style::idle, "idle"},
    {autopilot::Style::bike, "bike"},     {autopilot::Style::surf, "surf"},
    {autopilot::Style::glider, "glider"}, {autopilot::Style::late, "late"}};
}

bool autopilot::ParseStyle(std::string_view name, Style& out) {
    for (const auto& [s, text] : kNames)
        if (text == name) {
            out = s;
            return true;
        }
    // On an unknown name, out keeps its old value.
    return false;
}

std::string_view autopilot::StyleName(Style s) {
    for (const auto& [known, text] : kNames)
        if (known == s) return text;
    return "?";
}

void autopilot::UseInLevels(bool on) {
    levelAssembler::onAssembled = on ? &autopilot::JoinLevel : nullptr;
    loadingScene::onBuilt = on ? &pageAutopilot::JoinStartUp : nullptr;
}

bool autopilot::InLevels() { return static_cast<bool>(levelAssembler::onAssembled); }

void autopilot::JoinLevel(const levelFile& level, const eng::CoursePath& course) {
    auto* pilot = eng::GameObject::Create("Autopilot")->AddComponent<autopilot>();
    // The style is copied at this point, so changing it later affects only pilots that join
    // afterwards.
    pilot->myStyle = style;
    const auto& grounds = level.grounds;
    for (size_t i = 0; i < grounds.size(); ++i) {
        pilot->grounds.push_back({grounds[i].start, grounds[i].kind});
        if (grounds[i].kind == Env::lava || grounds[i].kind == Env::hole) {
            // A ground lasts until the next one starts, and the last until the course ends: lava
            // at 40 followed by road at 55 gives the span 40 to 55.
            const float end = i + 1 < grounds.size() ? grounds[i + 1].start : course.length();
            pilot->glideSpans.push_back({grounds[i].start, end});
        }
    }
    for (const levelFile::mark& rock : level.rocks)
        pilot->glideSpans.push_back({rock.at - kRockClearance, rock.at + kRockClearance});
    // The pages are played by taps; the autopilot only keeps the route.
    pilot->SetEnabled(false);
    pilot->gameObject().AddComponent<pageAutopilot>()->route = pilot;
}

Mode autopilot::ModeFor(float distance) const {
    // Glide spans win over the ground below them, and the lead opens each span early at its near
    // end only.
    for (const glm::vec2& span : glideSpans)
        if (distance >= span.x - kGlideLead && distance <= span.y) return Mode::plane;
    Env ground = Env::road;
    // The last match wins, so grounds must be in ascending order of start. Before the first
    // stretch the ground counts as road, which gives the bike.
    for (const stretch& s : grounds)
        if (s.start <= distance + kGroundLead) ground = s.kind;
    return ground == Env::water ? Mode::surf : Mode::bike;
}

std::optional<Mode> autopilot::Wanted(float distance) const {
    switch (myStyle) {
        case Style::idle:
            return std::nullopt;
        case Style::bike:
            return Mode::bike;
        case Style::surf:
            return Mode::surf;
        case Style::glider:
            return Mode::plane;
        case Style::good:
        // Late wants the same mode as good; this function makes no difference between them.
        case Style::late:
            break;
    }
    return ModeFor(distance);
}

}  // namespace kestrel
