/*
 * Checks a binary glTF file held in memory and gives its JSON and BIN chunks as views, without
 * copying. splitGlb goes through the file in order and compares each length with the bytes that
 * are left before using it. The first fault ends it, with a `problem` worded to follow the file's
 * name. The views point into the caller's bytes, which must outlive them.
 */
#include "engine/model/glb_container.h"

#include <cstring>

namespace lurk {

namespace {

constexpr uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
constexpr size_t kHeader = 12;
constexpr size_t kChunkHeader = 8;

// Does no bounds check: the caller makes sure that at + 3 is inside `bytes`. Each byte is widened
// before its shift, as a shift by 24 could otherwise reach the sign bit of an int.
uint32_t word(std::span<const uint8_t> bytes, size_t at) {
    // Little-endian, as the format is.
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

bool splitGlb(std::span<const uint8_t> bytes, GlbChunks& out, std::string& problem) {
    out = {};
    // These 20 bytes cover each fixed read up to the JSON chunk's type at 16 to 19, and keep
    // bytes.size() - jsonStart from wrapping below.
    if (bytes.size() < kHeader + kChunkHeader) {
        problem = "is " + std::to_string(bytes.size()) + " bytes: too short to be a binary glTF (.glb) file";
        return false;
    }
    if (word(bytes, 0) != kMagic) {
        problem = "is not a binary glTF (.glb) file: it does not begin with \"glTF\"";
        return false;
    }
    if (const uint32_t version = word(bytes, 4); version != 2) {
        problem = "is glTF version " + std::to_string(version) + "; only version 2 is read";
        return false;
    }
    if (const uint32_t length = word(bytes, 8); length != bytes.size()) {
        problem = "says it is " + std::to_string(length) + " bytes long but is " + std::to_string(bytes.size()) +
                  " (cut short, or something after it)";
        return false;
    }
    const size_t jsonLength = word(bytes, kHeader);
    if (word(bytes, kHeader + 4) != kJsonChunk) {
        problem = "has no JSON chunk first";
        return false;
    }
    const size_t jsonStart = kHeader + kChunkHeader;
    if (jsonLength == 0 || jsonLength > bytes.size() - jsonStart) {
        problem = "has a JSON chunk of " + std::to_string(jsonLength) + " bytes, which does not fit in the file";
        return false;
    }
    if (jsonLength % 4 != 0) {
        problem = "has a JSON chunk of " + std::to_string(jsonLength) + " bytes, not padded to a multiple of 4";
        return false;
    }
    // Set before the BIN chunk is checked, so `out` may hold the JSON even when the result is
    // false.
    out.json = std::string_view(reinterpret_cast<const char*>(bytes.data() + jsonStart), jsonLength);
    const size_t next = jsonStart + jsonLength;
    if (next == bytes.size()) return true;
    if (bytes.size() - next < kChunkHeader) {
        problem = "ends within the header of its second chunk";
        return false;
    }
    const size_t binLength = word(bytes, next);
    if (word(bytes, next + 4) != kBinChunk) {
        problem = "has a second chunk that is not its BIN chunk";
        return false;
    }
    const size_t binStart = next + kChunkHeader;
    if (binLength == 0 || binLength > bytes.size() - binStart || binLength % 4 != 0) {
        problem = "has a BIN chunk of " + std::to_string(binLength) + " bytes, which does not fit in the file";
        return false;
    }
    out.bin = bytes.subspan(binStart, binLength);
    return true;
}

}  // namespace lurk
