/*
 * Converts a set of glyph distance fields to one byte string and back, tied to a hash of what the
 * fields were made from. KeyFor builds that hash, Serialize writes it behind the magic, and Parse
 * accepts a text only if both match. Parse and Serialize must agree on the order and width of
 * every value. Parse collects into a local map and hands it over at the end, so a rejected text
 * leaves the cache empty.
 */
#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/io/ByteReader.h"

namespace eng {

namespace {

constexpr std::string_view kMagic = "KESTREL-GLYPHS-1";
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a. Feeding one result in as the next hash continues the same stream, which is how KeyFor
// chains settings and font bytes. Without the unsigned cast, bytes from 0x80 up could sign-extend
// and change the key between platforms.
uint64_t Mix(uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return hash;
}

// Low byte first, whatever the machine's byte order. Negative values go out as two's complement:
// -3 in two bytes is FD FF. Higher bytes that don't fit are dropped.
void PutInt(std::string& out, int64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff));
}

}  // namespace

uint64_t GlyphCache::KeyFor(std::string_view fontBytes, float bakeSize, int padding, int onEdge) {
    std::string settings;
    settings += kMagic;
    uint32_t size = 0;
    // Hashes the float's bit pattern, so 48 becomes 0x42400000 and the slightest change of size
    // gives another key.
    std::memcpy(&size, &bakeSize, sizeof size);
    PutInt(settings, size, 4);
    PutInt(settings, padding, 4);
    PutInt(settings, onEdge, 4);
    PutInt(settings, static_cast<int64_t>(fontBytes.size()), 8);
    return Mix(Mix(kFnvOffset, settings), fontBytes);
}

bool GlyphCache::Parse(std::string_view text, uint64_t key) {
    fields_.clear();
    ByteReader in(text);
    const bool header = in.Bytes(kMagic.size()) == kMagic && in.Unsigned(8) == key;
    const uint64_t count = header ? in.Unsigned(4) : 0;
    std::unordered_map<char32_t, Field> read;
    for (uint64_t i = 0; header && !in.failed() && i < count; ++i) {
        const auto codepoint = static_cast<char32_t>(in.Unsigned(4));
        Field f;
        f.width = static_cast<int>(in.Unsigned(2));
        f.height = static_cast<int>(in.Unsigned(2));
        f.xOffset = in.Signed16();
        f.yOffset = in.Signed16();
        // Checked before the values are read, so a damaged size can ask for at most 1024 x 1024
        // bytes. Serialize writes each codepoint once, so a repeated one also means damage.
        if (f.width < 1 || f.height < 1 || f.width > kMaxSide || f.height > kMaxSide ||
            std::abs(f.xOffset) > kMaxSide || std::abs(f.yOffset) > kMaxSide ||
            read.count(codepoint)) {
            in.Fail();
            break;
        }
        const std::string_view values =
            in.Bytes(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
        f.values.assign(values.begin(), values.end());
        read.emplace(codepoint, std::move(f));
    }
    const bool whole = header && in.atEnd();
    if (whole) fields_ = std::move(read);
    changed_ = !whole;
    return whole;
}

std::string GlyphCache::Serialize(uint64_t key) const {
    // In codepoint order, so the same fields always give the same file.
    std::vector<char32_t> order;
    order.reserve(fields_.size());
    for (const auto& entry : fields_) order.push_back(entry.first);
    std::sort(order.begin(), order.end());
    std::string out(kMagic);
    PutInt(out, static_cast<int64_t>(key), 8);
    PutInt(out, static_cast<int64_t>(order.size()), 4);
    for (const char32_t codepoint : order) {
        // Twelve bytes of header, then the values: a 10 x 12 field takes 132 bytes.
        const Field& f = fields_.at(codepoint);
        PutInt(out, codepoint, 4);
        PutInt(out, f.width, 2);
        PutInt(out, f.height, 2);
        PutInt(out, f.xOffset, 2);
        PutInt(out, f.yOffset, 2);
        out.append(f.values.begin(), f.values.end());
    }
    return out;
}

// The pointer survives adding other glyphs, since unordered_map keeps its elements in place, but
// not a later Parse.
const GlyphCache::Field* GlyphCache::Find(char32_t codepoint) const {
    const auto it = fields_.find(codepoint);
    return it == fields_.end() ? nullptr : &it->second;
}

void GlyphCache::Add(char32_t codepoint, Field field) {
    fields_[codepoint] = std::move(field);
    changed_ = true;
}

void GlyphCache::Merge(GlyphCache&& other) {
    // On a clash try_emplace leaves the incoming field alone and this cache's own one stays, so
    // changed_ is set only by a real gain.
    for (auto& [codepoint, field] : other.fields_)
        if (fields_.try_emplace(codepoint, std::move(field)).second) changed_ = true;
}

}  // namespace eng
