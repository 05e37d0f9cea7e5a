#pragma once
// "Rig Test": a character runs along a curved road, sits on a placeholder seat with hands,
// feet and body pinned by IK, then drops onto the road as a ragdoll when the seat goes.
// Open it with --scene "Rig Test"; the seat is reached after about 3 s, the drop comes at
// about 4.5 s.
namespace kestrel {

class rigTestScene {
  public:
    static constexpr const char* kName = "Rig Test";
    static void Build();
};

}  // namespace kestrel
