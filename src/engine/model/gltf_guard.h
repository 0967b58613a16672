#pragma once
// What the glTF library takes on trust, checked on the file's JSON before the library reads it:
// where each buffer's bytes come from, that every buffer view lies inside its buffer, and that
// images come from buffer views or data URIs. A model's data lives in its .glb; nothing in it may
// name another file.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace lurk {

// False, with `problem` naming the place ("bufferViews[3]: ..."), when the library must not read it.
bool checkGltfSources(const nlohmann::json& document, size_t binLength, std::string& problem);

}  // namespace lurk
