#include "devtools/autopilot.h"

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

Mode autopilot::ModeFor(float distance) const {
    for (const glm::vec2& span : glideSpans)
        if (distance >= span.x - kGlideLead && distance <= span.y) return Mode::plane;
    Env ground = Env::road;
    for (const stretch& s : grounds)
        if (s.start <= distance + kGroundLead) ground = s.kind;
    return ground == Env::water ? Mode::surf : Mode::bike;
}

}  // namespace kestrel
