#pragma once
// One cell of the skins panel: a skin of one vehicle, bright when owned, grey when locked,
// outlined while equipped. A tap on an owned cell equips its skin.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

namespace kestrel {

class skinCellUI : public eng::Behaviour {
  public:
    // Same values as the panel's tabs and the profile's skin vehicles.
    enum class SkinType : int32_t { bike = 0, surf = 1, glider = 2 };

    SkinType mySkinType = SkinType::bike;
    // The skin number: row of the vehicle's skins table.
    int32_t myArrNumb = 0;
    // The image on the cell's own object, taken at creation.
    eng::Ref<eng::Image> buttonImage;
    eng::Ref<eng::Image> iconImage;
    // Marks the equipped skin.
    eng::Ref<eng::GameObject> outlineObj;
    bool isAvailable = false;

    // Equips the skin when it is owned: the outline moves here and the profile is saved.
    void PressCellButton();
    void IMAvailable();
    void IMLock();
    // Shows the outline, but only on an owned skin.
    void AvailableOutline();
    void DisableOutline();

    void Awake() override;

  private:
    void Tint(bool available);
};

}  // namespace kestrel
