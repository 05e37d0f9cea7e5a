#pragma once
// Reads little-endian fields off the front of a binary text (cache files). Once a read finds
// too few bytes it fails, and every later read fails too and yields nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

class ByteReader {
  public:
    explicit ByteReader(std::string_view text) : rest_(text) {}

    uint64_t Unsigned(int bytes) {
        if (failed_ || rest_.size() < static_cast<size_t>(bytes)) {
            failed_ = true;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(static_cast<size_t>(bytes));
        return value;
    }
    int Signed16() { return static_cast<int16_t>(static_cast<uint16_t>(Unsigned(2))); }
    std::string_view Bytes(size_t count) {
        if (failed_ || rest_.size() < count) {
            failed_ = true;
            return {};
        }
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    // For a check that the reader itself cannot make (a value out of range).
    void Fail() { failed_ = true; }

    bool failed() const { return failed_; }
    // True when everything was read and nothing failed.
    bool atEnd() const { return !failed_ && rest_.empty(); }

  private:
    std::string_view rest_;
    bool failed_ = false;
};

}  // namespace eng
