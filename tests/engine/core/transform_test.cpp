#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Degrees between two rotations, from the vector part of a^-1 b (well conditioned near zero,
// where an acos of the dot product is not).
float degreesBetween(const quat& a, const quat& b) {
    const quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(vec3(d.x, d.y, d.z));
    return glm::degrees(2.0f * std::asin(std::min(1.0f, s)));
}

// Distance on the circle: 359.9999 is next to 0.
float circularDifference(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    Transform& make(const char* name, Transform* parent = nullptr) {
        return game.scene().createObject(name, parent).transform();
    }
    TestEngine game;
};

TEST_F(TransformTest, AxesTurnTheDocumentedWayForEachEulerAngle) {
    const float h = std::sqrt(0.5f);
    struct Case {
        vec3 euler;
        vec3 forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},     // positive yaw turns +Z towards +X
        {{45, 0, 0}, {0, -h, h}, {1, 0, 0}, {0, h, h}},     // positive pitch tilts forward down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},     // positive roll lifts +X towards +Y
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},   // pitch before yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // roll before yaw
        {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},   // roll before pitch
    };
    Transform& t = make("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        t.setEulerAngles(c.euler);
        expectNear(t.forward(), c.forward);
        expectNear(t.right(), c.right);
        expectNear(t.up(), c.up);
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInRangeAndRoundTrip) {
    struct Case {
        vec3 written;
        vec3 readBack;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{350, 765, -360}, {350, 45, 0}},
        {{80, 200, 10}, {80, 200, 10}},
        {{300, 10, 200}, {300, 10, 200}},
        {{120, 0, 0}, {60, 180, 180}},  // past straight down reads as turned round and rolled over
        // Straight down or up, roll and yaw turn about one axis: the roll folds into the yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
        // A hair off the poles the three angles still come back.
        {{89.75f, 30, 170}, {89.75f, 30, 170}},
        {{89.9f, 200, 90}, {89.9f, 200, 90}},
        {{270.1f, 0, 20}, {270.1f, 0, 20}},
        {{270.2f, 30, 300}, {270.2f, 30, 300}},
        {{269.8f, 30, 300}, {270.2f, 210, 120}},  // just past straight up
    };
    Transform& t = make("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.written.x << " " << c.written.y << " " << c.written.z);
        t.setLocalEulerAngles(c.written);
        const vec3 read = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            EXPECT_LT(circularDifference(read[i], c.readBack[i]), 0.01f) << "angle " << i << " read " << read[i];
        }
        EXPECT_LT(degreesBetween(eulerToQuat(read), t.localRotation()), 0.02f);
    }
}

TEST_F(TransformTest, WorldPlacementGoesThroughARotatedScaledParent) {
    Transform& parent = make("Parent");
    parent.setPosition({1, 2, 3});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale(vec3(2.0f));
    Transform& child = make("Child", &parent);
    child.setLocalPosition({0, 0, 1});
    child.setLocalEulerAngles({0, 90, 0});

    expectNear(child.position(), {3, 2, 3});  // one local unit ahead is two world units along +X
    expectNear(child.eulerAngles(), {0, 180, 0}, 1e-3f);
    expectNear(child.forward(), {0, 0, -1});
    expectNear(child.lossyScale(), vec3(2.0f));
    expectNear(parent.transformPoint({1, 0, 0}), {1, 2, 1});
    expectNear(parent.inverseTransformPoint({1, 2, 1}), {1, 0, 0});

    child.setPosition({1, 2, 5});
    expectNear(child.localPosition(), {-1, 0, 0});
    child.setEulerAngles({0, 0, 0});
    expectNear(child.localEulerAngles(), {0, 270, 0}, 1e-3f);
    expectNear(child.forward(), {0, 0, 1});

    Transform& grandchild = make("Grandchild", &child);
    grandchild.setLocalPosition({0, 1, 0});
    expectNear(grandchild.position(), {1, 4, 5});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacement) {
    Transform& parent = make("Parent");
    parent.setPosition({5, 0, 0});
    parent.setEulerAngles({0, 90, 30});
    parent.setLocalScale(vec3(0.5f));
    Transform& item = make("Item");
    item.setPosition({1, 2, 3});
    item.setEulerAngles({10, 20, 0});
    const quat worldRotation = item.rotation();

    item.setParent(&parent);
    EXPECT_EQ(item.parent(), &parent);
    expectNear(item.position(), {1, 2, 3}, 1e-4f);
    EXPECT_LT(degreesBetween(item.rotation(), worldRotation), 0.01f);
    expectNear(item.lossyScale(), vec3(1.0f), 1e-5f);
    EXPECT_GT(glm::length(item.localPosition() - vec3(1, 2, 3)), 1.0f);  // the local placement did change

    item.setParent(nullptr);
    EXPECT_EQ(item.parent(), nullptr);
    expectNear(item.position(), {1, 2, 3}, 1e-4f);
    EXPECT_LT(degreesBetween(item.rotation(), worldRotation), 0.01f);

    item.setParent(&parent, false);  // keeps the local placement instead
    expectNear(item.localPosition(), {1, 2, 3}, 1e-4f);

    parent.setParent(&item);  // a parent under its own child would make a loop: refused
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(item.parent(), &parent);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    struct Case {
        vec3 from, target;
        vec3 euler;  // as read back
    };
    const Case cases[] = {
        {{0, 0, 0}, {5, 0, 0}, {0, 90, 0}},
        {{0, 0, 0}, {0, 0, -3}, {0, 180, 0}},
        {{0, 1, 0}, {0, 0, 1}, {45, 0, 0}},  // below: pitch down
        {{2, 0, 2}, {1, 1, 1}, {324.73561f, 225, 0}},  // above: pitch up
    };
    Transform& eye = make("Eye");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target.x << " " << c.target.y << " " << c.target.z);
        eye.setPosition(c.from);
        eye.lookAt(c.target);
        expectNear(eye.forward(), glm::normalize(c.target - c.from));
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(circularDifference(eye.eulerAngles()[i], c.euler[i]), 0.01f);
        }
    }

    // Straight up has no yaw to keep; it still looks there and stays a rotation.
    eye.setPosition({0, 0, 0});
    eye.lookAt({0, 10, 0});
    expectNear(eye.forward(), {0, 1, 0});
    EXPECT_NEAR(glm::dot(eye.right(), eye.up()), 0.0f, 1e-5f);

    // Under a turned parent the world forward is what counts.
    Transform& body = make("Body");
    body.setEulerAngles({0, 130, 0});
    Transform& head = make("Head", &body);
    head.setLocalPosition({0, 1, 0});
    head.lookAt({4, 1, 0});
    expectNear(head.forward(), glm::normalize(vec3(4, 1, 0) - head.position()));
}

}  // namespace
}  // namespace lurk
