#pragma once
// Distance fields of baked glyphs, kept in a file between runs so a start need not make them
// again. The file carries a key naming what the fields were made from (the font file's bytes,
// the bake size, the field's margin and scale, the format); a file of another key, or one
// damaged in any way, is not used at all, and the fields are made and written anew.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class GlyphCache {
  public:
    // One glyph's field: width x height values, rows top down, placed xOffset, yOffset from the
    // pen (y down).
    struct Field {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        std::vector<unsigned char> values;
    };
    // Fields larger than this on a side are no glyph of ours: the file is damaged.
    static constexpr int kMaxSide = 1024;

    static uint64_t KeyFor(std::string_view fontBytes, float bakeSize, int padding, int onEdge);

    // Takes the fields of text when it is a whole cache of this key and returns true; else
    // keeps none, returns false and counts as changed (so it is written anew).
    bool Parse(std::string_view text, uint64_t key);
    std::string Serialize(uint64_t key) const;

    const Field* Find(char32_t codepoint) const;
    void Add(char32_t codepoint, Field field);
    // Takes the fields of other that this lacks.
    void Merge(GlyphCache&& other);
    size_t size() const { return fields_.size(); }
    // Whether it holds fields its file does not.
    bool changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }
    void MarkChanged() { changed_ = true; }

  private:
    std::unordered_map<char32_t, Field> fields_;
    bool changed_ = false;
};

}  // namespace eng
