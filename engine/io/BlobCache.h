#pragma once
// Blobs made at some cost (linked GL programs, drawn icons), kept in a file between runs so a
// start need not make them again. The file carries a key naming what the blobs were made with
// (a driver, a build of the game): a file of another key, or one damaged in any way (each blob
// carries a checksum), is not used at all, and the blobs are made and written anew. Each blob
// is found by a key of what it was made from, and carries a tag of the maker's (a format).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class BlobCache {
  public:
    struct Blob {
        uint32_t tag = 0;
        std::string bytes;
    };
    // A blob larger than this is none of ours: the file is damaged.
    static constexpr size_t kMaxBlobBytes = size_t{16} << 20;
    static constexpr size_t kMaxBlobs = 4096;

    // A key of several texts, told apart by their lengths too ("ab" + "c" is not "a" + "bc").
    static uint64_t KeyOf(std::initializer_list<std::string_view> parts);

    // Takes the blobs of text when it is a whole cache of this file key and returns true; else
    // keeps none, returns false and counts as changed (so it is written anew).
    bool Parse(std::string_view text, uint64_t fileKey);
    // `parsed`: the text Parse took, which still holds the blobs released since; a released
    // blob it no longer holds is left out.
    std::string Serialize(uint64_t fileKey, std::string_view parsed = {}) const;

    const Blob* Find(uint64_t key) const;
    // Keeps a blob (empty or oversized ones are not kept).
    void Add(uint64_t key, Blob blob);
    // Forgets a blob found unusable.
    void Remove(uint64_t key);
    // Frees the bytes of a blob read from the parsed text once its maker has taken them, while
    // the blob stays in the cache: Find no longer finds it, and Serialize takes it from that
    // text again. Blobs added since are kept.
    void Release(uint64_t key);
    // Whether Serialize needs the parsed text.
    bool hasReleased() const { return !released_.empty(); }
    size_t size() const { return blobs_.size() + released_.size(); }
    // Whether it differs from its file.
    bool changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }

  private:
    std::unordered_map<uint64_t, Blob> blobs_;
    // Blobs as the parsed text holds them, and those of them whose bytes were released.
    std::unordered_set<uint64_t> parsed_, released_;
    bool changed_ = false;
};

}  // namespace eng
