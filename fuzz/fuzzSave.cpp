// The save reader on any bytes: it never fails, and what it reads writes back to a text that
// reads as the same profile and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/myData.h"
#include "scenes/sceneCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kestrel::myData;
    eng::LogCapture quiet;
    static const myData fallback =
        *myData::FromJson(kestrel::sceneCatalog::kNewPlayerProfile, myData{}, "defaultData");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = myData::FromJson(text, fallback, "myData.json");
    if (!read) return 0;
    const std::string written = read->ToJson();
    const auto again = myData::FromJson(written, fallback, "myData.json");
    if (!again || *again != *read || again->ToJson() != written) std::abort();
    return 0;
}
