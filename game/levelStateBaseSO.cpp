#include "game/levelStateBaseSO.h"

namespace kestrel {

void levelStateBaseSO::Read(eng::JsonReader& r) { r.Get("myState", myState); }

}  // namespace kestrel
