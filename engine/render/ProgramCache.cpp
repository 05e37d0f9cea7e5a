/*
 * Keeps program binaries in memory under a hash of their shader texts, and converts the whole set
 * to and from one checked string of bytes. Parse accepts a text only as a whole and only for the
 * caller's driver key; otherwise the cache ends up empty. Serialize writes the layout Parse reads,
 * so the two must change together: magic, driver key, count, then key, format, length, checksum
 * and bytes per program. changed_ is cleared by a successful Parse and set by a failed one, by Add
 * and by a Remove that finds its key.
 */
#include "engine/render/ProgramCache.h"

#include <algorithm>
#include <vector>

#include "engine/io/ByteReader.h"

namespace eng {

namespace {

constexpr std::string_view kMagic = "KESTREL-PROGRAMS-1";

// FNV-1a, 64 bits.
uint64_t Hash(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Strings told apart by their lengths too, so "ab" + "c" never keys like "a" + "bc".
uint64_t HashAll(std::initializer_list<std::string_view> parts) {
    // Starting from the magic means that a new magic changes the keys as well as the header.
    uint64_t hash = Hash(kMagic);
    for (const std::string_view part : parts) {
        const uint64_t length = part.size();
        // The inner call mixes in the eight bytes of the length, and the outer one goes on from
        // that hash with the text.
        hash = Hash(part, Hash({reinterpret_cast<const char*>(&length), sizeof length}, hash));
    }
    return hash;
}

// Low byte first: 0x0102 in 4 bytes becomes 02 01 00 00. Anything above the given number of bytes
// is cut off.
void Append(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

uint64_t ProgramCache::DriverKey(std::string_view vendor, std::string_view renderer,
                                 std::string_view version) {
    return HashAll({vendor, renderer, version});
}

uint64_t ProgramCache::SourceKey(std::string_view vertexText, std::string_view fragmentText) {
    return HashAll({vertexText, fragmentText});
}

bool ProgramCache::Parse(std::string_view text, uint64_t driverKey) {
    binaries_.clear();
    ByteReader in(text);
    const bool header = in.Bytes(kMagic.size()) == kMagic && in.Unsigned(8) == driverKey;
    const uint64_t count = header ? in.Unsigned(4) : 0;
    if (count > kMaxPrograms) in.Fail();
    // Entries gather in a local map, so damage halfway through leaves no partial set in binaries_.
    std::unordered_map<uint64_t, Binary> read;
    for (uint64_t i = 0; header && !in.failed() && i < count; ++i) {
        const uint64_t sourceKey = in.Unsigned(8);
        Binary binary;
        binary.format = static_cast<uint32_t>(in.Unsigned(4));
        const uint64_t length = in.Unsigned(4);
        const uint64_t checksum = in.Unsigned(8);
        // The length is checked before that many bytes are asked for. Serialize writes each key
        // once, so a repeated key means a damaged text.
        if (length == 0 || length > kMaxBinaryBytes || read.count(sourceKey)) {
            in.Fail();
            break;
        }
        binary.bytes = std::string(in.Bytes(length));
        if (in.failed() || Hash(binary.bytes) != checksum) {
            in.Fail();
            break;
        }
        read.emplace(sourceKey, std::move(binary));
    }
    // Bytes left over after the last entry also make the text invalid.
    const bool whole = header && in.atEnd();
    if (whole) binaries_ = std::move(read);
    changed_ = !whole;
    return whole;
}

std::string ProgramCache::Serialize(uint64_t driverKey) const {
    // In key order, so the same binaries always give the same file.
    std::vector<uint64_t> order;
    order.reserve(binaries_.size());
    for (const auto& entry : binaries_) order.push_back(entry.first);
    std::sort(order.begin(), order.end());
    std::string out(kMagic);
    Append(out, driverKey, 8);
    Append(out, order.size(), 4);
    for (const uint64_t sourceKey : order) {
        const Binary& binary = binaries_.at(sourceKey);
        Append(out, sourceKey, 8);
        Append(out, binary.format, 4);
        Append(out, binary.bytes.size(), 4);
        Append(out, Hash(binary.bytes), 8);
        out += binary.bytes;
    }
    return out;
}

const ProgramCache::Binary* ProgramCache::Find(uint64_t sourceKey) const {
    const auto it = binaries_.find(sourceKey);
    // The pointer leads into the map. Adding other keys leaves it valid, but removing this key or
    // calling Parse does not.
    return it == binaries_.end() ? nullptr : &it->second;
}

void ProgramCache::Add(uint64_t sourceKey, Binary binary) {
    if (binary.bytes.empty() || binary.bytes.size() > kMaxBinaryBytes) return;
    // A full cache still accepts a new binary for a key it already holds, since the count does not
    // grow.
    if (binaries_.size() >= kMaxPrograms && !binaries_.count(sourceKey)) return;
    binaries_[sourceKey] = std::move(binary);
    changed_ = true;
}

void ProgramCache::Remove(uint64_t sourceKey) {
    if (binaries_.erase(sourceKey)) changed_ = true;
}

}  // namespace eng
