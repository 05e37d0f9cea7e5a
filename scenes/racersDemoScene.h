#pragma once
// "Racers Demo": the player's racer and two bots on a test course of road, water and lava.
// A demo driver plays the parts the course triggers and the buttons would: it hands each
// racer its ground as it reaches a stretch, switches modes by code, and starts the final run.
// The player bikes, surfs, glides over the lava and jumps at the end; the first bot sinks its
// bike and swims; the second bot burns on the lava, which loses the race. Open it with
// --scene "Racers Demo" (window or headless).
namespace kestrel {

class racersDemoScene {
  public:
    static constexpr const char* kName = "Racers Demo";
    static void Build();
};

}  // namespace kestrel
