#pragma once
// A type's name as written in code ("kestrel::heroModel"), for messages.
#include <string>
#include <typeinfo>

namespace eng {

std::string TypeName(const std::type_info& type);

}  // namespace eng
