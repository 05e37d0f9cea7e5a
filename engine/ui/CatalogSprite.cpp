/*
 * On enable, fills an Image that has no sprite from the catalog; one already set is kept.
 */
#include "engine/ui/CatalogSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"

namespace eng {

void CatalogSprite::OnEnable() {
    Image* image = gameObject().GetComponent<Image>();
    if (image && !image->sprite()) image->SetSprite(SpriteCatalog::Get(spriteName));
}

}  // namespace eng
