/*
 * Keeps the lists of enabled cameras, mesh renderers and lights as plain pointers it does not own,
 * so each object must be removed before it dies, and picks the main camera from them.
 */
#include <algorithm>

#include "platform/light.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace lurk {

namespace {
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    // Shifts the later pointers down, so the rest keep the order they were added in; an item not
    // in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

Camera* Graphics::mainCamera() const {
    Camera* lowest = nullptr;
    for (Camera* camera : cameras_) {
        // The tag wins at once, whatever the depth. Otherwise the lowest depth does, the camera
        // added first on a tie, and null comes back when there are no cameras.
        if (camera->object().tag() == "MainCamera") return camera;
        if (!lowest || camera->depth < lowest->depth) lowest = camera;
    }
    return lowest;
}

void Graphics::blit(RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (blitter_) blitter_(source, destination, material);
}

void Graphics::add(Camera& camera) { cameras_.push_back(&camera); }
void Graphics::remove(Camera& camera) { eraseOne(cameras_, &camera); }
void Graphics::add(MeshRenderer& renderer) { meshRenderers_.push_back(&renderer); }
void Graphics::remove(MeshRenderer& renderer) { eraseOne(meshRenderers_, &renderer); }
void Graphics::add(Light& light) { lights_.push_back(&light); }
void Graphics::remove(Light& light) { eraseOne(lights_, &light); }

}  // namespace lurk
