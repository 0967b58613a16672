#pragma once
// Reading a binary glTF file (.glb) into a model. The file is outside input: its container and
// the sources of its data are checked before the glTF library reads it, and every index, count
// and value the library hands back is checked before it is used.

#include <cstdint>
#include <span>
#include <string>

#include "engine/model/model_data.h"

namespace lurk {

// Reads the file's bytes into `out`, named `name` (its clips are "name#Animation", its images
// "model:name#index"). False, with `problem` saying what is wrong and where in the file
// ("meshes[0].primitives[0].indices: ..."), for anything the engine does not read.
bool readGlb(std::span<const uint8_t> bytes, const std::string& name, ModelData& out, std::string& problem);

}  // namespace lurk
