/*
 * Polls the loader every frame and copies its progress and problem text to the widgets.
 */
#include "ui/loadingBarUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/loading.h"

namespace kestrel {

void loadingBarUI::Update() {
    if (!_loading) return;
    if (fillImage) fillImage->SetFillAmount(_loading->progress());
    // An unchanged text is not set again.
    if (label && !_loading->problem().empty() && label->text() != _loading->problem())
        label->SetText(_loading->problem());
}

}  // namespace kestrel
