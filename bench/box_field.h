#pragma once
// The crowd benchmarks' level: a 40 m x 40 m floor with 200 boxes of 0.5 to 2 m across and 0.3 to
// 2.5 m high at seeded places, all marked as navigation geometry, and a test for a free spot on it.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lurk {

// The same numbers on every machine: a linear congruential generator.
class SeededNumbers {
public:
    explicit SeededNumbers(uint32_t seed) : seed_(seed) {}
    float next(float low, float high) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t seed_;
};

struct FieldBox {
    float x = 0.0f, z = 0.0f;          // centre on the floor
    float width = 0.0f, depth = 0.0f;  // across
    float height = 0.0f;
    float yaw = 0.0f;                  // degrees
};

struct BoxField {
    static constexpr float kHalfSize = 20.0f;
    std::vector<FieldBox> boxes;

    explicit BoxField(uint32_t seed = 12345u) {
        SeededNumbers numbers(seed);
        for (int i = 0; i < 200; ++i) {
            FieldBox box;
            box.height = numbers.next(0.3f, 2.5f);
            box.x = numbers.next(-19.0f, 19.0f);
            box.z = numbers.next(-19.0f, 19.0f);
            box.yaw = numbers.next(0.0f, 90.0f);
            box.width = numbers.next(0.5f, 2.0f);
            box.depth = numbers.next(0.5f, 2.0f);
            boxes.push_back(box);
        }
    }

    // Whether a disc of `clearance` around (x, z) lies on the floor and off every box (each box
    // taken as the circle around it).
    bool isFree(float x, float z, float clearance) const {
        if (std::abs(x) > kHalfSize - clearance || std::abs(z) > kHalfSize - clearance) {
            return false;
        }
        for (const FieldBox& box : boxes) {
            const float reach = 0.5f * std::hypot(box.width, box.depth) + clearance;
            if (std::hypot(x - box.x, z - box.z) < reach) {
                return false;
            }
        }
        return true;
    }

    // The level as scene objects: a "Level" root marked NavigationStatic with the floor and boxes.
    nlohmann::json levelObject() const {
        nlohmann::json children = nlohmann::json::array();
        children.push_back({{"name", "Floor"},
                            {"position", {0.0, -0.1, 0.0}},
                            {"components", {{{"type", "BoxCollider"}, {"size", {40.0, 0.2, 40.0}}}}}});
        for (size_t i = 0; i < boxes.size(); ++i) {
            const FieldBox& box = boxes[i];
            children.push_back({{"name", "Box" + std::to_string(i)},
                                {"position", {box.x, box.height * 0.5f, box.z}},
                                {"rotation", {0.0f, box.yaw, 0.0f}},
                                {"components",
                                 {{{"type", "BoxCollider"}, {"size", {box.width, box.height, box.depth}}}}}});
        }
        return {{"name", "Level"}, {"components", {{{"type", "NavigationStatic"}}}}, {"children", std::move(children)}};
    }
};

}  // namespace lurk
