#include "scenes/sceneCatalog.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"

namespace kestrel {

namespace {
// Stands in for the start-up scene until the game's own scenes exist: a lone object that
// turns slowly, so a run shows the frame loop going.
class bootSpinner : public eng::Behaviour {
  public:
    void Update() override {
        transform().SetLocalEulerAngles({0.f, angle_ += 45.f * eng::Time::deltaTime, 0.f});
    }

  private:
    float angle_ = 0.f;
};
}  // namespace

void sceneCatalog::RegisterAll() {
    eng::Scenes::Register(
        kFirstScene, [] { eng::GameObject::Create("Boot Spinner")->AddComponent<bootSpinner>(); });
}

}  // namespace kestrel
