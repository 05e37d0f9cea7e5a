// The level file reader on any text: a level is read or refused with a reason, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "scenes/levelFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The bots' characters are checked against the shipped settings.
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    const auto json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    std::string error;
    const auto level = kestrel::levelFile::FromJson(json, "assets/levels/Fuzz.json", error);
    if (!level && error.rfind("assets/levels/Fuzz.json", 0) != 0) std::abort();
    return 0;
}
