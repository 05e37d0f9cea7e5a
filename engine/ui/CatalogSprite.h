#pragma once
// Gives the Image on its object the catalog sprite of that name the first time the object is
// shown, so a sprite drawn from a model costs nothing until its widget first appears (the
// race's mode buttons, hidden behind the start page).
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {

class CatalogSprite : public Behaviour {
  public:
    std::string spriteName;

    void OnEnable() override;
};

}  // namespace eng
