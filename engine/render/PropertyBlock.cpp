/*
 * Keeps properties and keywords in small vectors searched linearly by exact name. The setters go
 * through Slot, which adds a missing entry, while the getters go through Find, which never does,
 * so reading leaves the block unchanged.
 */
#include "engine/render/PropertyBlock.h"

#include <algorithm>

namespace eng {

PropertyBlock::Property& PropertyBlock::Slot(std::string_view name) {
    for (Property& p : properties_)
        if (p.name == name) return p;
    // May move the vector's storage, so a reference or pointer from an earlier Slot or Find must
    // not be kept across a set.
    properties_.push_back({std::string(name)});
    return properties_.back();
}

const PropertyBlock::Property* PropertyBlock::Find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

void PropertyBlock::SetFloat(std::string_view name, float value) {
    Property& p = Slot(name);
    p.value = glm::vec4(value, 0.f, 0.f, 0.f);
    // The renderer picks the uniform call by this count, so a float set over a vector must change
    // it too.
    p.components = 1;
}

void PropertyBlock::SetVector(std::string_view name, const glm::vec4& value) {
    Property& p = Slot(name);
    p.value = value;
    p.components = 4;
}

float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
    const Property* p = Find(name);
    return p ? p->value.x : fallback;
}

glm::vec4 PropertyBlock::GetVector(std::string_view name, glm::vec4 fallback) const {
    const Property* p = Find(name);
    return p ? p->value : fallback;
}

bool PropertyBlock::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

void PropertyBlock::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list once.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

// Does nothing when the keyword is not on.
void PropertyBlock::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

void PropertyBlock::SetKeyword(std::string_view keyword, bool on) {
    if (on)
        EnableKeyword(keyword);
    else
        DisableKeyword(keyword);
}

bool PropertyBlock::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void PropertyBlock::Clear() {
    properties_.clear();
    keywords_.clear();
}

}  // namespace eng
