#include "devtools/autopilot.h"

#include "devtools/pageAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/path/CoursePath.h"
#include "scenes/levelAssembler.h"

namespace kestrel {

using Mode = gameplayManager::HeroLevelState;
using Env = gameplayManager::EnvLevelState;

bool autopilot::ParseStyle(std::string_view name, Style& out) {
    if (name == "good") {
        out = Style::good;
        return true;
    }
    if (name == "idle") {
        out = Style::idle;
        return true;
    }
    return false;
}

void autopilot::UseInLevels(bool on) {
    levelAssembler::onAssembled = on ? &autopilot::JoinLevel : nullptr;
}

void autopilot::JoinLevel(const levelFile& level, const eng::CoursePath& course) {
    auto* pilot = eng::GameObject::Create("Autopilot")->AddComponent<autopilot>();
    pilot->myStyle = style;
    const auto& grounds = level.grounds;
    for (size_t i = 0; i < grounds.size(); ++i) {
        pilot->grounds.push_back({grounds[i].start, grounds[i].kind});
        if (grounds[i].kind == Env::lava || grounds[i].kind == Env::hole) {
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
    for (const glm::vec2& span : glideSpans)
        if (distance >= span.x - kGlideLead && distance <= span.y) return Mode::plane;
    Env ground = Env::road;
    for (const stretch& s : grounds)
        if (s.start <= distance + kGroundLead) ground = s.kind;
    return ground == Env::water ? Mode::surf : Mode::bike;
}

}  // namespace kestrel
