#pragma once
// Linked GL programs as the driver's own binaries, kept in a file between runs so a start need
// not compile and link them again. The file carries a key naming the driver (its vendor,
// renderer and version strings): a file of another driver, or one damaged in any way (each
// binary carries a checksum), is not used at all, and the programs are built and written anew.
// Each binary is found by a key of the full vertex and fragment texts it was built from.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class ProgramCache {
  public:
    struct Binary {
        uint32_t format = 0;  // the driver's binary format, as glGetProgramBinary gave it
        std::string bytes;
    };
    // A binary larger than this is no program of ours: the file is damaged.
    static constexpr size_t kMaxBinaryBytes = size_t{16} << 20;
    static constexpr size_t kMaxPrograms = 4096;

    static uint64_t DriverKey(std::string_view vendor, std::string_view renderer,
                              std::string_view version);
    static uint64_t SourceKey(std::string_view vertexText, std::string_view fragmentText);

    // Takes the binaries of text when it is a whole cache of this driver and returns true;
    // else keeps none, returns false and counts as changed (so it is written anew).
    bool Parse(std::string_view text, uint64_t driverKey);
    std::string Serialize(uint64_t driverKey) const;

    const Binary* Find(uint64_t sourceKey) const;
    void Add(uint64_t sourceKey, Binary binary);
    // Forgets a binary the driver refused.
    void Remove(uint64_t sourceKey);
    size_t size() const { return binaries_.size(); }
    // Whether it differs from its file.
    bool changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }

  private:
    std::unordered_map<uint64_t, Binary> binaries_;
    bool changed_ = false;
};

}  // namespace eng
