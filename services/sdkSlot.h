#pragma once
// Where the game finds an outside SDK: the implementation a platform build installs at
// start-up, else the game's local one, made on first use. One slot per SDK interface.
#include <memory>
#include <utility>

namespace kestrel {

template <class Sdk>
class sdkSlot {
  public:
    template <class Local>
    static Sdk& GetOr() {
        if (!Slot()) Slot() = std::make_unique<Local>();
        return *Slot();
    }
    // Null clears the slot, so the local one is made again on next use.
    static void Set(std::unique_ptr<Sdk> sdk) { Slot() = std::move(sdk); }
    static Sdk* Current() { return Slot().get(); }

  private:
    static std::unique_ptr<Sdk>& Slot() {
        static std::unique_ptr<Sdk> sdk;
        return sdk;
    }
};

}  // namespace kestrel
