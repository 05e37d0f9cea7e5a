#pragma once
// The upgrade shop of the start page: three white cards (bike, surf, glider), each with its
// level on a coloured header, the vehicle's picture, and the price or the ad badge below.
namespace eng {
class Transform;
}

namespace kestrel {

class startUpgradesUI;

class startUpgradesTemplate {
  public:
    static startUpgradesUI* Build(eng::Transform& page);
};

}  // namespace kestrel
