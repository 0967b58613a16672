#pragma once
// The glTF library as the engine builds it, the same in every file that includes it: it touches
// no file system (a model's data is all in its .glb) and decodes no image (images are checked as
// they are read and decoded when first drawn), so its file and stb_image parts are left out.

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
