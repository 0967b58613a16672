#pragma once
// Drawing: meshes with materials, cameras, the scene's fog and ambient light, and image effects.
// The components hold exact state and register with the Graphics service; a window's renderer
// draws what Graphics lists. Headless, nothing is drawn and everything else is the same.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace lurk {

class Light;

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// "box", "sphere", "capsule", "cylinder", "plane", "quad".
template <>
struct FieldCodec<PrimitiveMesh> {
    static void read(const Json& j, PrimitiveMesh& out, ContentReader& r);
};

// How a surface is drawn: a shader and its parameters. The shader "lit" takes "color",
// "texture", "normalMap", "emission", "metallic", "roughness" and "doubleSided"; image-effect
// shaders read their own named floats, colours and textures. Colours are as a level maker picks
// them on screen (sRGB).
struct Material {
    std::string shader = "lit";
    vec4 color{1.0f};
    // A texture of the textures folder ("Plaster"), a built-in one ("builtin:noise") or a model's
    // image ("model:Stalker#0"); empty: none.
    std::string texture;
    std::string normalMap;  // a texture as `texture` names it, of tangent-space normals; empty: none
    vec3 emission{0.0f};    // light the surface gives off, unaffected by lights and fog
    float metallic = 0.0f;   // 0..1: a metal's highlight takes its colour, and it scatters little light
    float roughness = 1.0f;  // 0..1: from a small bright highlight at 0 to none at 1
    bool doubleSided = false;  // both faces drawn (thin things: a sheet, a leaf)
    // How often the textures repeat across the mesh's texture coordinates, along u and v.
    vec2 textureScale{1.0f};
    // Above 0: the textures repeat every so many metres of a primitive's face however the object
    // is scaled, so that one wall material suits walls of every length (a box's or plane's face
    // spans its texture once at scale 1). Multiplies textureScale.
    float textureMetres = 0.0f;
    std::map<std::string, float> floats;
    std::map<std::string, vec4> colors;
    std::map<std::string, std::string> textures;  // named textures, as `texture` names them

    float getFloat(const std::string& name, float fallback = 0.0f) const;
    void setFloat(const std::string& name, float value) { floats[name] = value; }
    vec4 getColor(const std::string& name, vec4 fallback = vec4(1.0f)) const;
    void setColor(const std::string& name, vec4 value) { colors[name] = value; }
    std::string getTexture(const std::string& name) const;
    void setTexture(const std::string& name, const std::string& texture) { textures[name] = texture; }
};

// An object { "shader", "color", "texture", "normalMap", "emission", "metallic", "roughness",
// "doubleSided", "textureScale", "textureMetres", "floats": {...}, "colors": {...},
// "textures": {...} }, every key optional.
template <>
struct FieldCodec<Material> {
    static void read(const Json& j, Material& out, ContentReader& r);
};

struct ModelSurface;  // engine side: engine/model/model_data.h
struct ModelSkin;

// What a Model component sets on the mesh renderers it builds: a surface of its model drawn in
// place of the primitive and, for a skinned one, the skin and the objects that are its joints,
// in the skin's order. A skinned surface is placed by its joints alone.
struct ModelPart {
    const ModelSurface* surface = nullptr;
    const ModelSkin* skin = nullptr;
    std::vector<Ref<Transform>> joints;
};

// A primitive mesh of unit size (a 1 m box, a 1 m sphere, a 2 m capsule, a 2 m cylinder,
// a 10 m plane, a 1 m quad facing -Z), scaled by its object's transform; or a model's mesh.
class MeshRenderer : public Component {
public:
    static void describe(Describe<MeshRenderer>& d);
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Material material;
    ModelPart modelPart;  // set by a Model; no surface for a primitive
    // Whether it blocks the light of lights that cast shadows; an unlit or see-through mesh
    // never does.
    bool castShadows = true;

    void checkContent(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;
};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

// "skybox", "solidColor", "depth", "nothing".
template <>
struct FieldCodec<CameraClear> {
    static void read(const Json& j, CameraClear& out, ContentReader& r);
};

// A view of the scene. Cameras draw in order of depth, lowest first, each over the last; a
// camera draws only objects whose layer is in its culling mask. The main camera is the enabled
// camera whose object is tagged "MainCamera", else the enabled camera of lowest depth.
class Camera : public Component {
public:
    static void describe(Describe<Camera>& d);
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200.0f;
    float depth = 0.0f;
    int cullingMask = -1;  // one bit per layer; -1 sees every layer
    CameraClear clearFlags = CameraClear::SolidColor;
    vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    void onEnable() override;
    void onDisable() override;

    bool seesLayer(int layer) const { return (cullingMask >> layer) & 1; }
    mat4 viewMatrix() const;
    mat4 projectionMatrix(float aspect) const;
};

// An image on the GPU: a camera's picture before its image effects, or the screen.
class RenderTexture {
public:
    RenderTexture(int width, int height, unsigned handle = 0) : width_(width), height_(height), handle_(handle) {}
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned handle() const { return handle_; }  // renderer side

private:
    int width_;
    int height_;
    unsigned handle_;
};

struct Fog {
    bool enabled = false;
    vec3 color{0.0f};
    float density = 0.05f;  // exponential squared
};

// The shadows of the lights that cast them.
struct ShadowSettings {
    bool enabled = true;
    int resolution = 1024;   // texels across each light's depth picture: 256, 512, 1024 or 2048
    float distance = 20.0f;  // metres from the camera that a directional light's shadows reach
};

// A scene's "settings": { "render": { "ambientLight": [r, g, b], "fog": { "enabled", "color",
// "density" }, "shadows": { "enabled", "resolution", "distance" } } }. Colours are sRGB.
struct RenderSettings {
    vec3 ambientLight{0.2f};
    Fog fog;
    ShadowSettings shadows;
};

class Graphics {
public:
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // Draws `source` into `destination` through the material's shader (a plain copy without
    // one). Called from onRenderImage; headless it does nothing.
    void blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Light& light);
    void remove(Light& light);
    using Blitter = std::function<void(RenderTexture&, RenderTexture&, const Material*)>;
    void setBlitter(Blitter blitter) { blitter_ = std::move(blitter); }

    RenderSettings settings_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Light*> lights_;
    Blitter blitter_;
};

}  // namespace lurk
