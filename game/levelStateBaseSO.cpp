/*
 * Fills a ground asset's kind of ground through the JSON reader.
 */
#include "game/levelStateBaseSO.h"

#include "engine/assets/JsonReader.h"

namespace kestrel {

void levelStateBaseSO::Read(eng::JsonReader& r) { r.Get("myState", myState); }

}  // namespace kestrel
