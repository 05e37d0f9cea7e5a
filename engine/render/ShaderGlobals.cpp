/*
 * Holds the app-wide values in one block, made on first use.
 */
#include "engine/render/ShaderGlobals.h"

namespace eng {

PropertyBlock& ShaderGlobals::Get() {
    static PropertyBlock globals;
    return globals;
}

}  // namespace eng
