/*
 * Connects the render components to scene content and to the renderer. When content loads, the
 * FieldCodec readers turn JSON into field values, and the describe methods name the fields that
 * can be set. Problems are handed to the reader or added to a list, each with the place it belongs
 * to. At run time a component registers with graphics() when enabled and leaves it when disabled,
 * and a Camera works out its matrices afresh on each call.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine_side.h"
#include "engine/render/asset_name.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace lurk {

void FieldCodec<PrimitiveMesh>::read(const Json& j, PrimitiveMesh& out, ContentReader& r) {
    // A new mesh kind cannot be named in scene files until it has a row here.
    static const std::pair<const char*, PrimitiveMesh> kNames[] = {
        {"box", PrimitiveMesh::Box},           {"sphere", PrimitiveMesh::Sphere}, {"capsule", PrimitiveMesh::Capsule},
        {"cylinder", PrimitiveMesh::Cylinder}, {"plane", PrimitiveMesh::Plane},   {"quad", PrimitiveMesh::Quad},
    };
    readNamedValue(j, kNames, out, r);
}

void FieldCodec<CameraClear>::read(const Json& j, CameraClear& out, ContentReader& r) {
    static const std::pair<const char*, CameraClear> kNames[] = {
        {"skybox", CameraClear::Skybox}, {"solidColor", CameraClear::SolidColor},
        {"depth", CameraClear::Depth},   {"nothing", CameraClear::Nothing},
    };
    readNamedValue(j, kNames, out, r);
}

// Named extras live in maps apart from the fixed fields: getFloat("metallic") looks in `floats`,
// not at the metallic member.
float Material::getFloat(const std::string& name, float fallback) const {
    const auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

vec4 Material::getColor(const std::string& name, vec4 fallback) const {
    const auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}

std::string Material::getTexture(const std::string& name) const {
    const auto it = textures.find(name);
    return it == textures.end() ? std::string() : it->second;
}

void FieldCodec<Material>::read(const Json& j, Material& out, ContentReader& r) {
    if (!j.is_object()) {
        r.expected("a material object", j);
        return;
    }
    for (const auto& [key, value] : j.items()) {
        // Pushed and popped around each key so that a problem names its place. Every branch must
        // reach the popName below, so none may return or continue early.
        r.pushName(key);
        if (key == "shader") {
            FieldCodec<std::string>::read(value, out.shader, r);
        } else if (key == "color") {
            FieldCodec<vec4>::read(value, out.color, r);
        } else if (key == "texture") {
            FieldCodec<std::string>::read(value, out.texture, r);
        } else if (key == "normalMap") {
            FieldCodec<std::string>::read(value, out.normalMap, r);
        } else if (key == "emission") {
            FieldCodec<vec3>::read(value, out.emission, r);
        } else if (key == "metallic" || key == "roughness") {
            float& amount = key == "metallic" ? out.metallic : out.roughness;
            FieldCodec<float>::read(value, amount, r);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. 0 and 1 themselves pass.
            if (!(amount >= 0.0f && amount <= 1.0f)) r.expected("a number from 0 to 1", value);
        } else if (key == "doubleSided") {
            FieldCodec<bool>::read(value, out.doubleSided, r);
        } else if (key == "textureScale") {
            FieldCodec<vec2>::read(value, out.textureScale, r);
            // Either sign is accepted, so -1 mirrors the texture; 0 would stretch a single line of
            // texels over the mesh.
            if (!(std::isfinite(out.textureScale.x) && std::isfinite(out.textureScale.y) && out.textureScale.x != 0.0f &&
                  out.textureScale.y != 0.0f)) {
                r.expected("two finite numbers other than 0", value);
            }
        } else if (key == "textureMetres") {
            FieldCodec<float>::read(value, out.textureMetres, r);
            if (!(out.textureMetres >= 0.0f && std::isfinite(out.textureMetres))) r.expected("0 (off) or more metres", value);
        } else if (key == "floats" || key == "colors" || key == "textures") {
            if (!value.is_object()) {
                r.expected("an object of named values", value);
            } else {
                for (const auto& [name, v] : value.items()) {
                    r.pushName(name);
                    if (key == "floats") {
                        // operator[] makes the entry before the value is read, so a name with a
                        // bad value still ends up in the map.
                        FieldCodec<float>::read(v, out.floats[name], r);
                    } else if (key == "colors") {
                        FieldCodec<vec4>::read(v, out.colors[name], r);
                    } else {
                        FieldCodec<std::string>::read(v, out.textures[name], r);
                    }
                    r.popName();
                }
            }
        } else {
            r.error("unknown key (expected shader, color, texture, normalMap, emission, metallic, roughness, "
                    "doubleSided, textureScale, textureMetres, floats, colors or textures)");
        }
        r.popName();
    }
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material).field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::checkContent(std::vector<std::string>& problems) const {
    // An empty answer from textureNameProblem means the name is fine. A bad name in the map under
    // "detail" is reported as MeshRenderer.material.textures.detail, then the reason.
    const auto check = [&](const std::string& field, const std::string& texture) {
        if (const std::string problem = textureNameProblem(texture); !problem.empty()) {
            problems.push_back("MeshRenderer.material." + field + ": " + problem);
        }
    };
    check("texture", material.texture);
    for (const auto& [name, texture] : material.textures) check("textures." + name, texture);
}

void MeshRenderer::onEnable() { EngineSide::add(graphics(), *this); }
void MeshRenderer::onDisable() { EngineSide::remove(graphics(), *this); }

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor);
}

void Camera::onEnable() { EngineSide::add(graphics(), *this); }
void Camera::onDisable() { EngineSide::remove(graphics(), *this); }

mat4 Camera::viewMatrix() const {
    // Left-handed: the camera looks along its +Z.
    const Transform& t = transform();
    // lookAtLH wants a point to look at, not a direction, hence position plus forward. At (0, 1,
    // 0) facing +Z the target is (0, 1, 1), and something 5 m ahead gets view z = +5.
    return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

mat4 Camera::projectionMatrix(float aspect) const {
    // fieldOfView is the vertical angle in degrees. NO maps depth to -1 at nearClip and +1 at
    // farClip, OpenGL's default range; nearClip must be above 0 and differ from farClip.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace lurk
