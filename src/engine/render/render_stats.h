#pragma once
// What the renderer drew in its last frame, for tests, benchmarks and a person tuning a level.

namespace lurk {

struct RenderStats {
    int itemsDrawn = 0;         // mesh draws of every camera
    int itemsCulled = 0;        // meshes a camera would draw but that lie outside its view
    int shadowedLights = 0;     // lights whose shadows were drawn this frame
    int shadowViewsDrawn = 0;   // depth pictures drawn anew
    int shadowViewsKept = 0;    // depth pictures kept from an earlier frame: nothing in them changed
    int shadowCasterDraws = 0;  // mesh draws into the depth pictures drawn anew
};

}  // namespace lurk
