/*
 * Turns the vertical input axis into a velocity along the object's forward direction at each fixed
 * step, replacing the previous velocity, and freezes or runs the model's animation through its
 * speed.
 */
#include "devtools/QA_INput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace kestrel {

void QA_INput::Start() {
    myRigi = gameObject().GetComponent<eng::RigidBody>();
    myAnim = gameObject().GetComponentInChildren<eng::Animator>();
    if (myAnim) myAnim->speed = 0.f;
}

void QA_INput::FixedUpdate() {
    const float m = maxMotor * eng::Input::verticalAxis();
    if (myAnim) {
        // Only forward input starts the animation; once running, it stops when the axis reads
        // exactly zero.
        if (m > 0.f && myAnim->speed == 0.f) myAnim->speed = kDriveAnimSpeed;
        if (m == 0.f && myAnim->speed != 0.f) myAnim->speed = 0.f;
    }
    if (myRigi) myRigi->SetVelocity(m * transform().forward());
}

}  // namespace kestrel
