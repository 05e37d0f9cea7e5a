/*
 * Keeps blobs in memory by key and turns them into one checksummed text and back. The text is the
 * magic, an 8-byte file key and a 4-byte count, then for each blob its key (8 bytes), tag (4),
 * length (4), checksum (8) and bytes. Parse and Serialize must agree on this layout field by
 * field. A key is in blobs_ or in released_, not both; Serialize needs the text Parse took to fill
 * in the released ones.
 */
#include "engine/io/BlobCache.h"

#include <cstring>
#include <map>

#include "engine/io/ByteReader.h"

namespace eng {

namespace {

// Also seeds KeyOf, so changing it changes the blob keys as well as turning away existing files.
constexpr std::string_view kMagic = "KESTREL-BLOBS-2";

// FNV-1a, 64 bits.
uint64_t Hash(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended and flip the high bits
    // of the hash too.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// A blob's checksum: FNV-1a over 8-byte words (megabytes of icons are read at every start),
// with a shift folding the high bits back down.
uint64_t Checksum(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        // Copied rather than read through a cast pointer, since the bytes may not be aligned for a
        // 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    // The last 0 to 7 bytes go in one at a time: 19 bytes make two words and a tail of 3.
    return Hash(bytes.substr(i), hash);
}

void Append(std::string& out, uint64_t value, int bytes) {
    // Lowest byte first, as ByteReader::Unsigned expects: 0x0102 in 4 bytes is 02 01 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

uint64_t BlobCache::KeyOf(std::initializer_list<std::string_view> parts) {
    uint64_t hash = Hash(kMagic);
    for (const std::string_view part : parts) {
        const uint64_t length = part.size();
        hash = Hash(part, Hash({reinterpret_cast<const char*>(&length), sizeof length}, hash));
    }
    return hash;
}

bool BlobCache::Parse(std::string_view text, uint64_t fileKey) {
    blobs_.clear();
    parsed_.clear();
    released_.clear();
    ByteReader in(text);
    const bool header = in.Bytes(kMagic.size()) == kMagic && in.Unsigned(8) == fileKey;
    const uint64_t count = header ? in.Unsigned(4) : 0;
    if (count > kMaxBlobs) in.Fail();
    // Filled apart from blobs_, so damage found halfway leaves the cache empty rather than partly
    // loaded.
    std::unordered_map<uint64_t, Blob> read;
    for (uint64_t i = 0; header && !in.failed() && i < count; ++i) {
        const uint64_t key = in.Unsigned(8);
        Blob blob;
        blob.tag = static_cast<uint32_t>(in.Unsigned(4));
        const uint64_t length = in.Unsigned(4);
        const uint64_t checksum = in.Unsigned(8);
        // The length is checked before any bytes are copied, and a repeated key counts as damage.
        if (length == 0 || length > kMaxBlobBytes || read.count(key)) {
            in.Fail();
            break;
        }
        blob.bytes = std::string(in.Bytes(length));
        if (in.failed() || Checksum(blob.bytes) != checksum) {
            in.Fail();
            break;
        }
        read.emplace(key, std::move(blob));
    }
    // Bytes left over after the last blob also make the text invalid.
    const bool whole = header && in.atEnd();
    if (whole) {
        blobs_ = std::move(read);
        for (const auto& entry : blobs_) parsed_.insert(entry.first);
    }
    changed_ = !whole;
    return whole;
}

std::string BlobCache::Serialize(uint64_t fileKey, std::string_view parsed) const {
    // Parsing the old text again checks every blob in it, so this is done only when something was
    // released. It must outlive order, which points into it.
    BlobCache before;
    if (!released_.empty()) before.Parse(parsed, fileKey);
    // In key order, so the same blobs always give the same file.
    std::map<uint64_t, const Blob*> order;
    for (const auto& [key, blob] : blobs_) order.emplace(key, &blob);
    for (const uint64_t key : released_)
        if (const Blob* blob = before.Find(key)) order.emplace(key, blob);
    std::string out(kMagic);
    Append(out, fileKey, 8);
    // Not size(): a released blob that the text no longer holds is missing from order.
    Append(out, order.size(), 4);
    for (const auto& [key, kept] : order) {
        const Blob& blob = *kept;
        Append(out, key, 8);
        Append(out, blob.tag, 4);
        Append(out, blob.bytes.size(), 4);
        Append(out, Checksum(blob.bytes), 8);
        out += blob.bytes;
    }
    return out;
}

const BlobCache::Blob* BlobCache::Find(uint64_t key) const {
    const auto it = blobs_.find(key);
    return it == blobs_.end() ? nullptr : &it->second;
}

void BlobCache::Add(uint64_t key, Blob blob) {
    if (blob.bytes.empty() || blob.bytes.size() > kMaxBlobBytes) return;
    // A full cache still takes a new blob for a key it has: at 4096 blobs, only an unknown key is
    // turned away.
    if (size() >= kMaxBlobs && !blobs_.count(key) && !released_.count(key)) return;
    // The new bytes are not in the parsed text, so a later Release must leave this blob alone.
    parsed_.erase(key);
    released_.erase(key);
    blobs_[key] = std::move(blob);
    changed_ = true;
}

void BlobCache::Remove(uint64_t key) {
    parsed_.erase(key);
    if (blobs_.erase(key) + released_.erase(key) > 0) changed_ = true;
}

// Does not set changed_, because the set of blobs that Serialize writes stays the same.
void BlobCache::Release(uint64_t key) {
    // A blob made since the file was read is in no text to take it from again.
    if (parsed_.count(key) && blobs_.erase(key)) released_.insert(key);
}

}  // namespace eng
