#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* r = rect_.get()) return *r;
    RectTransform& r = RectTransform::Of(gameObject());
    rect_ = &r;
    return r;
}

void Graphic::Awake() { rectTransform(); }

void Graphic::OnComponentAdded() {
    // Room in the list OnEnable joins, so a widget first shown mid-race allocates nothing.
    if (auto* rt = GetComponent<RectTransform>())
        rt->graphics_.reserve(rt->graphics_.capacity() + 1);
}

void Graphic::OnEnable() {
    auto& list = rectTransform().graphics_;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Graphic::OnDisable() {
    // Never adds one here: on the way out the RectTransform may already be gone.
    if (auto* rt = GetComponent<RectTransform>()) std::erase(rt->graphics_, this);
}

void Graphic::OnComponentDestroy() { OnDisable(); }

}  // namespace eng
