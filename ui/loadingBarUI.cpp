#include "ui/loadingBarUI.h"

#include "engine/ui/Image.h"
#include "game/loading.h"

namespace kestrel {

void loadingBarUI::Update() {
    if (fillImage && _loading) fillImage->SetFillAmount(_loading->progress());
}

}  // namespace kestrel
