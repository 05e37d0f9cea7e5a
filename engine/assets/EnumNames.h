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

// The first name given to the value; empty when it has none.
template <NamedEnum Enum>
constexpr std::string_view EnumName(Enum value) {
    for (const auto& [name, named] : EnumNames<Enum>::kNames)
        if (named == value) return name;
    return {};
}

}  // namespace eng
