/*
 * Gives each object a shared cell holding its address and nulls it on destruction, so holders that
 * outlive the object read null.
 */
#include "engine/core/Object.h"

namespace eng {

Object::Object() : handle_(std::make_shared<Object*>(this)) {}

Object::~Object() { *handle_ = nullptr; }

}  // namespace eng
