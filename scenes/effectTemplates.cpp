#include "scenes/effectTemplates.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "vehicles/oneShot.h"

namespace kestrel {

namespace {
eng::Templates::Builder OneShot(const char* name) {
    return [name](eng::Transform* parent) {
        eng::GameObject* effect = eng::GameObject::Create(name, parent);
        effect->AddComponent<oneShot>();
        return effect;
    };
}
}  // namespace

void effectTemplates::Register() {
    eng::Templates::Register(kSwitch, OneShot("Switch Effect"));
    eng::Templates::Register(kCoin, OneShot("Coin Effect"));
}

}  // namespace kestrel
