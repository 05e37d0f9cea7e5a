#pragma once
// Names of an enumeration's values for the data readers, so a designer may write "water"
// where the number 1 also reads. An enumeration gets names by specialising:
//   template <> struct eng::EnumNames<Ground> {
//       static constexpr std::pair<std::string_view, Ground> kNames[] = {{"road", Ground::road}};
//   };
#include <string_view>
#include <utility>

namespace eng {

template <class Enum>
struct EnumNames;

template <class Enum>
concept NamedEnum = requires {
    EnumNames<Enum>::kNames;
};

}  // namespace eng
