/*
 * Registers the switch and coin bursts as builders under their template keys. A build creates one
 * object, gives it particles and a oneShot, and returns it switched off for the spawner to place.
 */
#include "scenes/effectTemplates.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "scenes/lowPolyShapes.h"
#include "vehicles/oneShot.h"

namespace kestrel {

namespace {
// The lambda keeps the name pointer, not a copy of the text, so pass a literal.
eng::Templates::Builder OneShot(const char* name, glm::vec4 color, int count) {
    return [name, color, count](eng::Transform* parent) {
        eng::GameObject* effect = eng::GameObject::Create(name, parent);
        lowPolyShapes::Burst(*effect, color, {color.r, color.g, color.b, 0.f}, count, 5.f, 0.35f);
        effect->AddComponent<oneShot>();
        // oneShot::Spawn places it first, so the burst leaves from where it shows.
        effect->SetActive(false);
        return effect;
    };
}
}  // namespace

void effectTemplates::Register() {
    eng::Templates::Register(kSwitch, OneShot("Switch Effect", {1.f, 0.95f, 0.5f, 1.f}, 30));
    eng::Templates::Register(kCoin, OneShot("Coin Effect", {1.f, 0.8f, 0.15f, 1.f}, 14));
}

}  // namespace kestrel
