// The glTF library's one implementation. Its writer, never called, still names file streams
// after its file system part is left out, so they are declared here.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "engine/model/tiny_gltf.h"
