#pragma once
// The binary glTF container: a 12-byte header, a JSON chunk and an optional BIN chunk. Checked
// whole before anything reads a chunk, so that no length in the file can send a reader past its
// end.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lurk {

struct GlbChunks {
    std::string_view json;
    std::span<const uint8_t> bin;  // empty when the file has no BIN chunk
};

// False, with `problem` saying what is wrong, for anything but a well-formed glTF 2.0 container.
bool splitGlb(std::span<const uint8_t> bytes, GlbChunks& out, std::string& problem);

}  // namespace lurk
