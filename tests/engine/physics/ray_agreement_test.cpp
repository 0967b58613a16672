// The engine's rays answer boxes, spheres and capsules with their own exact tests; these cases
// hold them to Bullet's own rayTest on the same things, with the same layer mask and triggers.
//
// Bullet's ray test against a convex shape is an iteration that stops once it is near enough:
// in its default mode up to a centimetre short, and now and then a hit 15 cm past a box's edge
// or on the way out of a box the ray starts in; in its GJK mode within a fraction of a
// millimetre, but with every box's edges rounded by its collision margin. Its test against
// triangles is exact. So the reference is a copy of the world for Bullet alone, in which each
// box is its twelve triangles (back faces left out: a ray from inside meets only back faces)
// and spheres, capsules and meshes are the engine's own shapes, asked in GJK mode.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include <glm/gtx/string_cast.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

constexpr float kPointSlack = 1e-4f;
constexpr float kNormalSlack = 1e-3f;
// Bullet's GJK cast against a sphere or capsule stops within a few millimetres of the surface.
constexpr float kRoundPointSlack = 5e-3f;
constexpr float kRoundNormalSlack = 1e-2f;

bool round(const Collider& collider) {
    const ShapeKind kind = collider.handle()->kind;
    return kind == ShapeKind::Sphere || kind == ShapeKind::Capsule || kind == ShapeKind::Mover;
}
constexpr int kOtherLayer = 8;

struct Hit {
    Collider* collider = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};
};

// Bullet's rayTest with the engine's filter, on the reference world: what a query sees, found
// by Bullet alone. Each reference object's user pointer is the collider it stands for.
struct BulletRay : btCollisionWorld::RayResultCallback {
    explicit BulletRay(const QueryFilter& f) : filter(f) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(*handleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        // The GJK cast meets a convex shape the ray starts in at once; queries look beyond it.
        if (r.m_hitFraction == btScalar(0)) return m_closestHitFraction;
        const btVector3 normal = inWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Hit hit{&handleOf(r.m_collisionObject)->collider, toGlm(from.lerp(to, r.m_hitFraction)), glm::normalize(toGlm(normal))};
        auto [at, added] = nearestOf.try_emplace(hit.collider->object().name(), hit, r.m_hitFraction);
        if (!added && r.m_hitFraction < at->second.second) at->second = {hit, r.m_hitFraction};
        if (closestOnly) {  // Bullet only reports hits nearer than this
            nearest = hit;
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    static const Collider::Handle* handleOf(const btCollisionObject* object) {
        return static_cast<const Collider::Handle*>(object->getUserPointer());
    }
    const QueryFilter& filter;
    btVector3 from, to;
    bool closestOnly = true;
    Hit nearest;
    std::map<std::string, std::pair<Hit, btScalar>> nearestOf;  // every collider along the ray
};

// The engine's Bullet world copied for Bullet's own tests, as the comment at the top says.
class ReferenceWorld {
public:
    explicit ReferenceWorld(PhysicsWorld& engineWorld) {
        btCollisionObjectArray& objects = engineWorld.bulletWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& object = *objects[i];
            if (object.getUserIndex() == kBodyObject) {
                const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
                for (int child = 0; child < compound.getNumChildShapes(); ++child) {
                    add(*engineWorld.handleOf(&object, child), *compound.getChildShape(child),
                        object.getWorldTransform() * compound.getChildTransform(child));
                }
            } else if (const Collider::Handle* h = engineWorld.handleOf(&object, -1)) {
                add(*h, *object.getCollisionShape(), object.getWorldTransform());
            }
        }
    }
    btCollisionWorld& bullet() { return world_; }

private:
    void add(const Collider::Handle& h, const btCollisionShape& shape, const btTransform& placement) {
        const btCollisionShape* reference = &shape;
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            reference = triangles(boxTriangles(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
        } else if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            reference = triangles(bothSides(*h.shape));  // the engine's meshes are two-sided
        }
        auto& object = objects_.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(const_cast<btCollisionShape*>(reference));
        object->setWorldTransform(placement);
        object->setUserPointer(const_cast<Collider::Handle*>(&h));
        world_.addCollisionObject(object.get());
    }

    // Each face as two triangles wound to face out.
    static std::vector<btVector3> boxTriangles(const btVector3& half) {
        std::vector<btVector3> out;
        for (int axis = 0; axis < 3; ++axis) {
            for (const btScalar side : {btScalar(-1), btScalar(1)}) {
                btVector3 n(0, 0, 0), u(0, 0, 0), v(0, 0, 0);
                n[axis] = side * half[axis];
                u[(axis + 1) % 3] = half[(axis + 1) % 3];
                v[(axis + 2) % 3] = half[(axis + 2) % 3];
                btVector3 a = n - u - v, b = n + u - v, c = n + u + v, d = n - u + v;
                if ((b - a).cross(c - a).dot(n) < 0) std::swap(b, d);
                out.insert(out.end(), {a, b, c, a, c, d});
            }
        }
        return out;
    }

    static std::vector<btVector3> bothSides(const BuiltShape& mesh) {
        std::vector<btVector3> out;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            btVector3 corner[3];
            for (int k = 0; k < 3; ++k) {
                const btScalar* v = &mesh.vertices[3 * static_cast<size_t>(mesh.indices[i + k])];
                corner[k] = btVector3(v[0], v[1], v[2]);
            }
            out.insert(out.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[1]});
        }
        return out;
    }

    const btCollisionShape* triangles(const std::vector<btVector3>& corners) {
        auto& mesh = meshes_.emplace_back(std::make_unique<btTriangleMesh>());
        for (size_t i = 0; i < corners.size(); i += 3) mesh->addTriangle(corners[i], corners[i + 1], corners[i + 2]);
        return shapes_.emplace_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true)).get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

struct Ray {
    vec3 origin;
    vec3 direction;
    float length = 30.0f;
    LayerMask mask = kDefaultRaycastLayers;
    Triggers triggers = Triggers::Default;
};

std::string describe(const Ray& r) {
    char text[200];
    std::snprintf(text, sizeof text, "from (%g, %g, %g) along (%g, %g, %g) for %g, mask %x, triggers %d", r.origin.x,
                  r.origin.y, r.origin.z, r.direction.x, r.direction.y, r.direction.z, r.length, r.mask.bits,
                  static_cast<int>(r.triggers));
    return text;
}

// A 40 m floor with 200 seeded boxes on it (some turned every way and scaled, some on other
// layers, some triggers), seeded spheres and capsules among them; and, higher up and apart,
// one named thing of each kind for the cases that aim at it.
class RayAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(14);
        std::uniform_real_distribution<float> across(-20.0f, 20.0f), unit(0.0f, 1.0f), angle(0.0f, 360.0f);
        add("Floor", vec3(0, -0.5f, 0)).addComponent<BoxCollider>().size = vec3(40, 1, 40);
        for (int i = 0; i < 200; ++i) {
            const vec3 size(0.5f + 1.5f * unit(random), 0.5f + 2.5f * unit(random), 0.5f + 1.5f * unit(random));
            SceneObject& box = add("Box" + std::to_string(i), vec3(across(random), size.y * 0.5f, across(random)));
            box.addComponent<BoxCollider>().size = size;
            box.transform().setLocalEulerAngles(i % 4 == 0 ? vec3(angle(random), angle(random), angle(random))
                                                           : vec3(0, angle(random), 0));
            if (i % 5 == 0) box.transform().setLocalScale(vec3(0.5f + unit(random), 0.5f + unit(random), 0.5f + unit(random)));
            if (i % 7 == 0) box.setLayer(i % 2 ? kIgnoreRaycastLayer : kOtherLayer);
            if (i % 11 == 0) box.getComponent<BoxCollider>()->isTrigger = true;
        }
        for (int i = 0; i < 30; ++i) {
            add("Sphere" + std::to_string(i), vec3(across(random), 3.0f * unit(random), across(random)))
                .addComponent<SphereCollider>()
                .radius = 0.2f + 0.8f * unit(random);
            SceneObject& capsule = add("Capsule" + std::to_string(i), vec3(across(random), 3.0f * unit(random), across(random)));
            capsule.transform().setLocalEulerAngles(vec3(angle(random), angle(random), angle(random)));
            auto& shape = capsule.addComponent<CapsuleCollider>();
            shape.radius = 0.2f + 0.4f * unit(random);
            shape.height = 2.0f * shape.radius + 2.0f * unit(random);
        }

        add("Edge", vec3(0, 14, 0)).addComponent<BoxCollider>();
        SceneObject& turned = add("Turned", vec3(0, 10, 0));
        turned.transform().setLocalEulerAngles(vec3(30, 45, 10));
        turned.transform().setLocalScale(vec3(2, 0.5f, 1.5f));
        turned.addComponent<BoxCollider>().size = vec3(1, 2, 0.5f);
        add("Ball", vec3(5, 10, 0)).addComponent<SphereCollider>().radius = 0.75f;
        SceneObject& pill = add("Pill", vec3(10, 10, 0));
        pill.transform().setLocalEulerAngles(vec3(0, 0, 60));
        auto& pillShape = pill.addComponent<CapsuleCollider>();
        pillShape.radius = 0.4f;
        pillShape.height = 2.0f;
        add("Hidden", vec3(-5, 10, 0)).addComponent<BoxCollider>();
        game.object("Hidden").setLayer(kIgnoreRaycastLayer);
        auto& zone = add("Zone", vec3(-10, 10, 0)).addComponent<BoxCollider>();
        zone.size = vec3(2.0f);
        zone.isTrigger = true;
        SceneObject& crate = add("Crate", vec3(15, 10, 0));
        crate.addComponent<BoxCollider>();
        crate.addComponent<PhysicsBody>().isKinematic = true;
        SceneObject& lid = add("CrateLid", vec3(15, 11, 0));
        lid.transform().setParent(&crate.transform());
        lid.addComponent<SphereCollider>().radius = 0.3f;
        auto& ramp = add("Ramp", vec3(-15, 10, 0)).addComponent<MeshCollider>();
        ramp.vertices = {vec3(-1, 0, -1), vec3(1, 0, -1), vec3(1, 1, 1), vec3(-1, 1, 1)};
        ramp.triangles = {0, 1, 2, 0, 2, 3};
        add("Walker", vec3(20, 10, 0)).addComponent<CharacterMover>();
        game.step();
    }

    SceneObject& add(const std::string& name, const vec3& position) {
        SceneObject& object = game.scene().createObject(name);
        object.transform().setPosition(position);
        return object;
    }

    BulletRay bulletRay(const Ray& ray, const QueryFilter& filter, bool closestOnly) {
        if (!reference) reference = std::make_unique<ReferenceWorld>(world());
        BulletRay result(filter);
        result.from = toBullet(ray.origin);
        result.to = toBullet(ray.origin + glm::normalize(ray.direction) * ray.length);
        result.closestOnly = closestOnly;
        reference->bullet().rayTest(result.from, result.to, result);
        return result;
    }

    static void expectSame(const Hit& bullet, const RaycastHit& engine) {
        EXPECT_EQ(engine.collider, bullet.collider) << engine.object().name() << " for " << bullet.collider->object().name();
        const bool isRound = round(*bullet.collider);
        EXPECT_LE(glm::length(engine.point - bullet.point), isRound ? kRoundPointSlack : kPointSlack)
            << engine.object().name() << ": engine " << glm::to_string(engine.point) << ", Bullet " << glm::to_string(bullet.point);
        EXPECT_LE(glm::length(engine.normal - bullet.normal), isRound ? kRoundNormalSlack : kNormalSlack)
            << engine.object().name() << ": engine " << glm::to_string(engine.normal) << ", Bullet " << glm::to_string(bullet.normal);
    }

    // The first hit and every hit of the engine's queries, against Bullet's; the name of the
    // engine's first hit ("" for none).
    std::string compare(const Ray& ray) {
        SCOPED_TRACE(describe(ray));
        const auto first = physics().raycast(ray.origin, ray.direction, ray.length, ray.mask, ray.triggers);
        const auto all = physics().raycastAll(ray.origin, ray.direction, ray.length, ray.mask, ray.triggers);
        const QueryFilter filter = world().filter(ray.mask, ray.triggers);
        const BulletRay closest = bulletRay(ray, filter, true);
        const BulletRay every = bulletRay(ray, filter, false);
        EXPECT_EQ(first.has_value(), closest.nearest.collider != nullptr);
        if (first && closest.nearest.collider) expectSame(closest.nearest, *first);
        EXPECT_EQ(all.size(), every.nearestOf.size());
        for (const RaycastHit& hit : all) {
            const auto bullet = every.nearestOf.find(hit.object().name());
            if (bullet == every.nearestOf.end()) {
                ADD_FAILURE() << "only the engine hits " << hit.object().name();
                continue;
            }
            expectSame(bullet->second.first, hit);
            EXPECT_NEAR(hit.distance, glm::distance(ray.origin, bullet->second.first.point),
                        round(*hit.collider) ? kRoundPointSlack : kPointSlack);
        }
        return first ? first->object().name() : "";
    }

    Physics& physics() { return game.engine().physics(); }
    PhysicsWorld& world() { return game.engine().physicsWorld(); }
    TestEngine game;
    std::unique_ptr<ReferenceWorld> reference;  // made once the world is synced, by the first query
};

TEST_F(RayAgreementTest, AimedRaysHitWhatTheyAimAtAsBulletDoes) {
    const vec3 pillAxis(-std::sin(glm::radians(60.0f)), std::cos(glm::radians(60.0f)), 0.0f);
    const LayerMask other{1u << kOtherLayer}, hidden{1u << kIgnoreRaycastLayer};
    const struct {
        const char* what;
        Ray ray;
        bool queriesHitTriggers;
        const char* hits;
    } cases[] = {
        {"a turned, scaled box", {vec3(0, 10, -5), kForward}, true, "Turned"},
        {"a turned box from below", {vec3(0.2f, 5, 0.1f), vec3(0, 1, 0)}, true, "Turned"},
        {"from inside a box, what lies beyond", {vec3(0, 10, 0), vec3(1, 0, 0)}, true, "Ball"},
        {"a sphere off its centre", {vec3(5.5f, 10.3f, -5), kForward}, true, "Ball"},
        {"from inside a sphere, what lies beyond", {vec3(5, 10, 0), vec3(1, 0, 0)}, true, "Pill"},
        {"a capsule's side", {vec3(10, 10, -5), kForward}, true, "Pill"},
        {"a capsule's cap, along its axis", {vec3(10, 10, 0) + pillAxis * 5.0f, -pillAxis}, true, "Pill"},
        {"from inside a capsule, what lies beyond", {vec3(10, 10, 0), vec3(1, 0, 0)}, true, "Crate"},
        {"a box's edge, a millimetre inside", {vec3(0.499f, 14, -5), kForward}, true, "Edge"},
        {"a box's edge, a millimetre outside", {vec3(0.501f, 14, -5), kForward}, true, ""},
        {"a box's corner, head on", {vec3(-3, 17, -3), vec3(1.0f, -1.0f, 1.0f)}, true, "Edge"},
        {"a box's top, straight down", {vec3(0.3f, 16, -0.2f), vec3(0, -1, 0)}, true, "Edge"},
        {"nothing, up into the sky", {vec3(0, 20, 0), vec3(0.1f, 1, 0)}, true, ""},
        {"a body's own box", {vec3(15, 10, -5), kForward}, true, "Crate"},
        {"a body's child sphere", {vec3(15, 11.1f, -5), kForward}, true, "CrateLid"},
        {"a triangle mesh, by Bullet's own test", {vec3(-15, 12, 0), vec3(0, -1, 0)}, true, "Ramp"},
        {"a character mover", {vec3(20, 10.5f, -5), kForward}, true, "Walker"},
        {"Ignore Raycast left out by default", {vec3(-5, 10, -5), kForward}, true, ""},
        {"Ignore Raycast in the mask", {vec3(-5, 10, -5), kForward, 30.0f, hidden}, true, "Hidden"},
        {"every layer", {vec3(-5, 10, -5), kForward, 30.0f, LayerMask::everything()}, true, "Hidden"},
        {"another layer only", {vec3(-5, 10, -5), kForward, 30.0f, other}, true, ""},
        {"no layer", {vec3(0, 10, -5), kForward, 30.0f, LayerMask::nothing()}, true, ""},
        {"a trigger, by default", {vec3(-10, 10, -5), kForward}, true, "Zone"},
        {"a trigger, settings off", {vec3(-10, 10, -5), kForward}, false, ""},
        {"a trigger, ignored", {vec3(-10, 10, -5), kForward, 30.0f, kDefaultRaycastLayers, Triggers::Ignore}, true, ""},
        {"a trigger, asked for", {vec3(-10, 10, -5), kForward, 30.0f, kDefaultRaycastLayers, Triggers::Hit}, false, "Zone"},
        {"short of the box", {vec3(0, 14, -5), kForward, 4.0f}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        physics().setQueriesHitTriggers(c.queriesHitTriggers);
        EXPECT_EQ(compare(c.ray), c.hits);
    }
}

TEST_F(RayAgreementTest, SeededRaysAgreeWithBulletEverywhere) {
    std::mt19937 random(41);
    std::uniform_real_distribution<float> across(-20.0f, 20.0f), unit(0.0f, 1.0f), signedUnit(-1.0f, 1.0f);
    const LayerMask masks[] = {kDefaultRaycastLayers, LayerMask::everything(), LayerMask{1u << kOtherLayer},
                               LayerMask{~(1u << kOtherLayer)}};
    const Triggers triggers[] = {Triggers::Default, Triggers::Ignore, Triggers::Hit};
    int hits = 0;
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
        Ray ray;
        // Most among the boxes at head height or below (some start inside one), the rest among
        // the named things higher up.
        ray.origin = i % 4 ? vec3(across(random), 3.0f * unit(random), across(random))
                           : vec3(across(random), 8.0f + 8.0f * unit(random), 6.0f * signedUnit(random));
        do {
            ray.direction = vec3(signedUnit(random), signedUnit(random), signedUnit(random));
        } while (glm::length(ray.direction) < 0.1f);
        if (i % 10 == 0) ray.direction.y = 0.0f;  // level, as sight rays are
        ray.mask = masks[i % 4];
        ray.triggers = triggers[(i / 4) % 3];
        hits += !compare(ray).empty();
        if (HasFailure()) break;  // one ray's report is enough to go on
    }
    EXPECT_GT(hits, count / 4);  // the world is full enough for the rays to mean something
}

}  // namespace
}  // namespace lurk
