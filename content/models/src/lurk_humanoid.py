"""The humanoid shared by the characters: a skeleton from a few body measurements, a body of
lofted limbs on it, and a walk or run cycle that keeps the standing foot on the ground.

The joints are the ones the game names (Hips, Spine, Chest, Neck, Head and, on each side,
Shoulder, UpperArm, LowerArm, Hand, UpperLeg, LowerLeg, Foot). In Blender's axes the character
stands on the origin facing -Y with its left towards +X.
"""

import math
from dataclasses import dataclass

from mathutils import Vector

import lurk_model as lm

SIDES = (("Left", 1.0), ("Right", -1.0))


@dataclass
class Build:
    """Body measurements in metres."""
    hips: float = 0.95          # height of the hip joints
    torso: float = 0.55         # hips to the base of the neck
    stoop: float = 0.0          # how far the base of the neck is ahead of the hips
    neck: float = 0.1
    head: float = 0.23
    shoulders: float = 0.19     # half the width between the shoulder joints
    upper_arm: float = 0.3
    lower_arm: float = 0.27
    hand: float = 0.18
    hip_width: float = 0.095    # half the width between the hip joints
    ankle: float = 0.08         # height of the ankle joint
    foot: float = 0.24          # heel to toe
    girth: float = 1.0          # thickness of the limbs

    def spine(self, t):
        """A point of the spine's curve: t=0 at the hips, t=1 at the base of the neck; the stoop
        grows towards the top."""
        return Vector((0.0, -self.stoop * t * t, self.hips + 0.03 + self.torso * t))

    def knee(self, sign):
        x = sign * (self.hip_width + 0.01)
        return Vector((x, -0.03, self.ankle + (self.hips - self.ankle) * 0.5))

    def shoulder(self, sign):
        base = self.spine(0.9)
        return Vector((sign * self.shoulders, base.y + 0.01, base.z - 0.035))

    def elbow(self, sign):
        return self.shoulder(sign) + Vector((sign * 0.035, 0.01, -self.upper_arm))

    def wrist(self, sign):
        return self.elbow(sign) + Vector((sign * 0.01, -0.05, -self.lower_arm))


def skeleton(build):
    """The joint table of a build."""
    b = build
    neck_base = b.spine(1.0)
    lean = (b.spine(1.0) - b.spine(0.9)).normalized()
    neck_top = neck_base + (lean + Vector((0, -0.4 * b.stoop, 0))).normalized() * b.neck
    joints = [
        lm.Joint("Hips", None, b.spine(0.0), b.spine(0.2)),
        lm.Joint("Spine", "Hips", b.spine(0.2), b.spine(0.5)),
        lm.Joint("Chest", "Spine", b.spine(0.5), neck_base),
        lm.Joint("Neck", "Chest", neck_base, neck_top),
        lm.Joint("Head", "Neck", neck_top, neck_top + Vector((0, -0.02, b.head))),
    ]
    for side, sign in SIDES:
        hip = Vector((sign * b.hip_width, 0.0, b.hips - 0.02))
        ankle = Vector((sign * (b.hip_width + 0.01), 0.02, b.ankle))
        toe = Vector((ankle.x, ankle.y - b.foot + 0.06, 0.02))
        hand_end = b.wrist(sign) + Vector((0, -0.02, -b.hand))
        joints += [
            lm.Joint(side + "Shoulder", "Chest", Vector((sign * 0.04, b.spine(0.9).y, b.spine(0.88).z)), b.shoulder(sign)),
            lm.Joint(side + "UpperArm", side + "Shoulder", b.shoulder(sign), b.elbow(sign)),
            lm.Joint(side + "LowerArm", side + "UpperArm", b.elbow(sign), b.wrist(sign)),
            lm.Joint(side + "Hand", side + "LowerArm", b.wrist(sign), hand_end),
            lm.Joint(side + "UpperLeg", "Hips", hip, b.knee(sign)),
            lm.Joint(side + "LowerLeg", side + "UpperLeg", b.knee(sign), ankle),
            lm.Joint(side + "Foot", side + "LowerLeg", ankle, toe),
        ]
    return joints


def joint(joints, name):
    return next(j for j in joints if j.name == name)


# ---------------------------------------------------------------------------------------- body

# Clothes are the same lofts a little larger (`inflate` metres) over part of a limb (`span`):
# open tubes, since the body fills their ends.

def _cover(mesh, rings, material, span, inflate, **loft):
    first, last = span if span else (0, len(rings) - 1)
    chosen = [(c, a + inflate, b + inflate) for c, a, b in rings[first:last + 1]]
    mesh.loft(chosen, material, caps=not span and inflate == 0.0, **loft)


def torso(mesh, build, material, shape, span=(-0.12, 0.98), inflate=0.0, rings=16, caps=None):
    """The trunk from the crotch to the base of the neck; shape(t) gives its half width and
    half depth in metres at height t along the spine (t=0 at the hips, 1 at the neck). A span
    and an inflate make a shirt or a vest of it, open at its ends unless `caps`."""
    b = build
    ring_list = []
    for i in range(rings + 1):
        t = span[0] + (span[1] - span[0]) * i / rings
        across, deep = shape(t)
        ring_list.append((b.spine(max(t, 0.0)) + Vector((0, 0, min(t, 0.0) * b.torso)), across + inflate,
                          deep + inflate))
    mesh.loft(ring_list, material, sides=16, caps=inflate == 0.0 if caps is None else caps,
              bones=["Hips", "Spine", "Chest", "Neck", "LeftShoulder", "RightShoulder", "LeftUpperLeg", "RightUpperLeg"])


def neck(mesh, build, joints, material, radius):
    start, top = joint(joints, "Neck").head, joint(joints, "Neck").tail
    below = start - (top - start) * 0.6
    r = radius * build.girth
    mesh.loft([(below, r * 1.3, r * 1.2), (start, r * 1.05, r), ((start + top) / 2, r, r * 0.95),
               (top + (top - start) * 0.3, r * 0.95, r * 0.95)], material, sides=10, bones=["Chest", "Neck", "Head"])


def arm(mesh, build, joints, side, sign, material, radii, span=None, inflate=0.0):
    """A lofted arm from inside the shoulder to the wrist through eight rings. radii: shoulder,
    upper arm, elbow, forearm, wrist. A sleeve covers rings span[0]..span[1]."""
    g = build.girth
    shoulder, elbow, wrist = build.shoulder(sign), build.elbow(sign), build.wrist(sign)
    inner = joint(joints, side + "Shoulder").head * 0.25 + shoulder * 0.75
    r_shoulder, r_upper, r_elbow, r_fore, r_wrist = (r * g for r in radii)
    rings = [(inner + Vector((0, 0, 0.015)), r_shoulder * 0.7, r_shoulder * 0.8),
             (shoulder + Vector((sign * 0.01, 0, -0.01)), r_shoulder, r_shoulder * 1.05),
             (shoulder.lerp(elbow, 0.3), r_upper, r_upper * 1.05),
             (shoulder.lerp(elbow, 0.7), r_upper * 0.9, r_upper * 0.95),
             (elbow, r_elbow, r_elbow),
             (elbow.lerp(wrist, 0.3), r_fore, r_fore * 0.9),
             (elbow.lerp(wrist, 0.75), r_fore * 0.8, r_fore * 0.7),
             (wrist + (wrist - elbow).normalized() * 0.015, r_wrist, r_wrist * 0.8)]
    _cover(mesh, rings, material, span, inflate, sides=10, up=(0, -1, 0),
           bones=[side + n for n in ("Shoulder", "UpperArm", "LowerArm", "Hand")] + ["Chest"])


def hand(mesh, build, side, sign, material, finger=1.0):
    """A narrow palm and four long, slightly curled fingers and a thumb, hanging from the wrist
    with the palm towards the body; `finger` scales the fingers' length."""
    wrist = build.wrist(sign)
    down = Vector((0, -0.2, -1)).normalized()
    palm_length = build.hand * 0.42
    palm = wrist + down * (palm_length / 2 + 0.01)
    mesh.box((0.024 * build.girth, 0.075 * build.girth, palm_length), at=palm, rotate=(-11, 0, 0), material=material,
             bevel=0.008, bones=side + "Hand")
    base = wrist + down * (palm_length + 0.008)
    length = build.hand * 0.58 * finger
    for i, (offset, scale) in enumerate(((-0.027, 0.92), (-0.009, 1.0), (0.009, 0.96), (0.027, 0.8))):
        root = base + Vector((0, offset * build.girth, 0))
        bend = root + down * (length * scale * 0.55)
        tip = bend + (down + Vector((-sign * 0.45, 0, 0))).normalized() * (length * scale * 0.45)
        r = 0.0085 * build.girth
        mesh.loft([(root, r, r), (bend, r * 0.9, r * 0.85), (tip, r * 0.6, r * 0.55)], material, sides=6,
                  bones=side + "Hand")
    thumb_root = wrist + down * (palm_length * 0.45) + Vector((-sign * 0.008, -0.035 * build.girth, 0))
    thumb_tip = thumb_root + Vector((-sign * 0.025, -0.03, -0.05)) * finger
    mesh.loft([(thumb_root, 0.011, 0.011), (thumb_tip, 0.007, 0.007)], material, sides=6, bones=side + "Hand")


def leg(mesh, build, joints, side, sign, material, radii, span=None, inflate=0.0):
    """A lofted leg from inside the hip to the ankle through seven rings. radii: thigh, mid
    thigh, knee, calf, ankle. A trouser leg covers rings span[0]..span[1]."""
    g = build.girth
    hip, knee, ankle = (joint(joints, side + n).head for n in ("UpperLeg", "LowerLeg", "Foot"))
    r_thigh, r_mid, r_knee, r_calf, r_ankle = (r * g for r in radii)
    rings = [(hip + Vector((0, 0, 0.06)), r_thigh * 0.9, r_thigh * 0.9),
             (hip.lerp(knee, 0.15), r_thigh, r_thigh),
             (hip.lerp(knee, 0.55), r_mid, r_mid * 1.05),
             (knee, r_knee, r_knee * 1.05),
             (knee.lerp(ankle, 0.3) + Vector((0, 0.008, 0)), r_calf, r_calf * 1.1),
             (knee.lerp(ankle, 0.7), r_calf * 0.72, r_calf * 0.7),
             (ankle + Vector((0, 0, -0.02)), r_ankle, r_ankle)]
    _cover(mesh, rings, material, span, inflate, sides=10, up=(0, -1, 0),
           bones=["Hips"] + [side + n for n in ("UpperLeg", "LowerLeg", "Foot")])


def foot(mesh, build, joints, side, sign, material, width=0.045, boot=0.0):
    """A foot from the heel to the toes, its sole flat on the ground; `boot` makes it a boot that
    much larger, with a shaft up the ankle."""
    ankle = joint(joints, side + "Foot").head
    heel_y, toe_y = ankle.y + 0.055 + boot, ankle.y - build.foot + 0.055 - boot
    w = width * build.girth + boot

    def ring(t, half_width, half_height):
        half_height += boot
        return (Vector((ankle.x + sign * 0.008 * t, heel_y + (toe_y - heel_y) * t, half_height)), half_width, half_height)

    if boot:
        mesh.loft([(ankle + Vector((0, 0.01, -0.04)), 0.045 + boot, 0.05 + boot), (ankle + Vector((0, 0.005, 0.1)),
                   0.043 + boot, 0.045 + boot)], material, sides=10, up=(0, -1, 0),
                  bones=[side + "Foot", side + "LowerLeg"])

    mesh.loft([ring(0.0, w * 0.6, 0.03), ring(0.12, w * 0.8, 0.045), ring(0.4, w, 0.045), ring(0.72, w * 1.05, 0.028),
               ring(1.0, w * 0.8, 0.016)], material, sides=8, up=(0, 0, 1), bones=[side + "Foot", side + "LowerLeg"])


def _bump(direction, towards, width):
    """1 where `direction` points at `towards`, falling off smoothly over `width` radians."""
    angle = direction.angle(towards, 0.0)
    return math.exp(-(angle / width) ** 2)


def head(mesh, build, joints, skin, dark, eyes=None, skull=(1.0, 1.0, 1.0), gaunt=1.0):
    """A head sculpted from one ellipsoid: deep eye sockets (dark hollows, with eyes in them when
    a material is given) under a brow, cheekbones over hollow cheeks, a nose ridge, a long jaw and
    a slit of a mouth; ears. skull scales width, depth and height; gaunt deepens the hollows."""
    j = joint(joints, "Head")
    up = (j.tail - j.head).normalized()
    h = build.head
    centre = j.head + up * (h * 0.5) + Vector((0, -0.015, 0))
    sx, sy, sz = 0.36 * h * skull[0], 0.43 * h * skull[1], 0.5 * h * skull[2]
    sockets = [Vector((sign * 0.38, -0.88, 0.1)).normalized() for sign in (1, -1)]
    hollows = [Vector((sign * 0.62, -0.6, -0.42)).normalized() for sign in (1, -1)]
    cheekbones = [Vector((sign * 0.55, -0.78, -0.08)).normalized() for sign in (1, -1)]
    temples = [Vector((sign * 0.92, -0.3, 0.22)).normalized() for sign in (1, -1)]

    def socket(d, e):
        return math.exp(-((d.x - e.x) / 0.2) ** 2 - ((d.z - e.z) / 0.14) ** 2) * (d.y < -0.3)

    def shape(d, p):
        front = max(0.0, -d.y)
        out = -sum(socket(d, e) for e in sockets) * 0.3 * sy * gaunt
        out -= sum(_bump(d, e, 0.3) for e in hollows) * 0.14 * sy * gaunt
        out -= sum(_bump(d, e, 0.3) for e in temples) * 0.06 * sy * gaunt
        out += sum(_bump(d, e, 0.2) for e in cheekbones) * 0.05 * sy
        out += math.exp(-((d.z - 0.3) / 0.09) ** 2) * front ** 3 * 0.07 * sy                      # brow
        out += math.exp(-(d.x / 0.07) ** 2) * max(0.0, min(1.0, (0.2 - abs(d.z + 0.08)) / 0.08)) * front ** 4 * 0.2 * sy
        out -= math.exp(-((d.z + 0.56) / 0.05) ** 2) * math.exp(-(d.x / 0.26) ** 2) * front ** 2 * 0.12 * sy  # mouth
        q = p + d * out
        chin = max(0.0, -d.z - 0.2) * front                                                     # a long jaw
        return q + Vector((0, -chin * 0.1 * sy, -chin * 0.45 * sz))

    mesh.sphere(1.0, at=centre, scale=(sx, sy, sz), material=skin, rings=18, sides=28, bones="Head", shape=shape)

    def surface(d):
        d = d.normalized()
        return centre + shape(d, Vector((d.x * sx, d.y * sy, d.z * sz)))

    # Dark fillings sit between the bottoms and the rims of the hollows, so the sockets and the
    # mouth read as holes; a pale eye glints deep in each socket.
    for e in sockets:
        mesh.sphere(1.0, at=surface(e) + Vector((0, -sy * 0.1, 0)), scale=(sx * 0.36, sy * 0.1, sz * 0.19),
                    material=dark, rings=6, sides=10, bones="Head")
        if eyes is not None:
            mesh.sphere(sx * 0.045, at=surface(e) + Vector((0, -sy * 0.16, -sz * 0.01)), material=eyes, rings=4,
                        sides=6, bones="Head")
    mesh.sphere(1.0, at=surface(Vector((0, -0.83, -0.56))),
                scale=(sx * 0.3, sy * 0.08, sz * 0.035), material=dark, rings=4, sides=10, bones="Head")
    for sign in (1, -1):
        mesh.sphere(1.0, at=Vector((centre.x + sign * sx * 0.97, centre.y + sy * 0.05, centre.z)),
                    scale=(sx * 0.12, sy * 0.18, sz * 0.24), material=skin, rings=4, sides=8, bones="Head")


# -------------------------------------------------------------------------------------- motion

@dataclass
class Gait:
    """A walk or a run: angles in degrees, the lean forward, the length of the cycle."""
    length: float
    thigh_forward: float = 25.0
    thigh_back: float = 18.0
    knee_swing: float = 50.0      # knee bend as the leg swings through
    knee_contact: float = 5.0
    knee_push: float = 15.0
    toe_off: float = 20.0
    arm_swing: float = 15.0
    elbow: float = 15.0
    lean: float = 4.0
    pelvis_turn: float = 5.0
    flight: float = 0.0           # a run lifts the body between strides (metres)


def _ankle_from_hip(build, thigh, knee):
    """Where the ankle is from the hip, (forward-back y, height z), for a thigh pitched by `thigh`
    and a knee bent by `knee` (degrees, negative thigh pitch forward)."""
    upper = build.hips - 0.02 - build.knee(1).z
    lower = build.knee(1).z - build.ankle
    a, b = math.radians(thigh), math.radians(thigh + knee)
    return upper * math.sin(a) + lower * math.sin(b), -(upper * math.cos(a) + lower * math.cos(b))


def _leg_height(build, thigh, knee):
    return -_ankle_from_hip(build, thigh, knee)[1]


def crouch(build, thigh, knee, foot=0.0):
    """Both legs bent by `thigh` and `knee` with the hips moved so the feet stay where they stood,
    flat (or pitched by `foot`)."""
    y, z = _ankle_from_hip(build, thigh, knee)
    _, rest_z = _ankle_from_hip(build, 0.0, 0.0)
    pose = {"offset": (0, -y, rest_z - z)}
    for side, _ in SIDES:
        pose[side + "UpperLeg"] = (thigh, 0, 0)
        pose[side + "LowerLeg"] = (knee, 0, 0)
        pose[side + "Foot"] = (foot - thigh - knee, 0, 0)
    return pose


def profile(points):
    """A torso profile from (t, half width, half depth) points, straight between them."""
    def at(t):
        for (t0, w0, d0), (t1, w1, d1) in zip(points, points[1:]):
            if t <= t1:
                f = max(0.0, min(1.0, (t - t0) / (t1 - t0)))
                return w0 + (w1 - w0) * f, d0 + (d1 - d0) * f
        return points[-1][1], points[-1][2]
    return at


def finish(name, rig, mesh):
    """The body mesh under the rig, skinned to it."""
    body = mesh.finish(name + "Body", parent=rig, crease=None)
    lm.skin(body, rig)
    return body


def gait(build, g, extra=None):
    """The keys of a looping walk or run that starts as the left heel strikes; the right strikes
    half way. Each standing foot is kept flat and the hips ride at the height its leg holds them.
    `extra(phase)` may add a pose on top (for the arms of a soldier carrying a rifle)."""
    # Per quarter: (left thigh, left knee, left foot pitch over the ground), the right leg is the
    # same half a cycle later. Negative thigh pitch is forward.
    left = [(-g.thigh_forward, g.knee_contact, -8.0),           # heel strike
            (4.0, 10.0, 0.0),                                    # standing over the foot
            (g.thigh_back, g.knee_push, g.toe_off),              # pushing off with the toes
            (-g.thigh_forward * 0.7, g.knee_swing, -5.0)]        # swinging through
    rest = _leg_height(build, 0.0, 0.0)
    keys = []
    for quarter in range(4):
        phase = quarter / 4
        pose = {}
        heights = []
        for side, offset in (("Left", 0), ("Right", 2)):
            thigh, knee, foot_pitch = left[(quarter + offset) % 4]
            pose[side + "UpperLeg"] = (thigh, 0, 0)
            pose[side + "LowerLeg"] = (knee, 0, 0)
            pose[side + "Foot"] = (foot_pitch - thigh - knee, 0, 0)
            grounded = (quarter + offset) % 4 in (0, 1)
            heights.append(_leg_height(build, thigh, knee) if grounded else 0.0)
        swing = math.cos(2 * math.pi * phase)                   # +1 as the left leg leads
        # The lean is in the spine: turning the hips forward would tip the legs with them.
        pose["Hips"] = (0, 0, -g.pelvis_turn * swing)
        pose["Spine"] = (g.lean * 0.6, 0, g.pelvis_turn * swing * 0.5)
        pose["Chest"] = (g.lean * 0.4, 0, g.pelvis_turn * swing * 0.6)
        pose["Neck"] = (0, 0, 0)
        pose["Head"] = (-g.lean * 0.6, 0, 0)
        pose["LeftUpperArm"] = (g.arm_swing * swing, -3, 0)
        pose["RightUpperArm"] = (-g.arm_swing * swing, 3, 0)
        pose["LeftLowerArm"] = (-g.elbow - max(0.0, -swing) * g.elbow * 0.5, 0, 0)
        pose["RightLowerArm"] = (-g.elbow - max(0.0, swing) * g.elbow * 0.5, 0, 0)
        lift = g.flight if quarter in (1, 3) else 0.0
        pose["offset"] = (0, 0, max(heights) - rest + lift)
        if extra:
            pose = lm.blend(pose, extra(phase))
        keys.append((phase * g.length, pose))
    return keys
