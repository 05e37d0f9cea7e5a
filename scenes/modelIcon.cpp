#include "scenes/modelIcon.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace kestrel {

std::shared_ptr<eng::Sprite> modelIcon::Render(std::initializer_list<std::string> templates,
                                               glm::vec3 view, int pixels) {
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    // A part that is not there is left out of the icon; Instantiate has named it.
    for (const std::string& name : templates)
        (void)eng::Templates::Instantiate(name, &model->transform());
    model->SetActive(false);
    eng::Renderer::IconView look;
    look.direction = view;
    auto& renderer = eng::World::Current().GetOrCreateSystem<eng::Renderer>();
    auto sprite = std::make_shared<eng::Sprite>(renderer.RenderIcon(*model, pixels, look));
    eng::Destroy(model);
    return sprite;
}

}  // namespace kestrel
