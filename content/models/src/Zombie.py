"""A zombie: a hunched, grey-skinned corpse about 1.75 m tall in a torn shirt and trousers, on
the stalker's skeleton; it lurches with its arms out, lunges to bite and falls."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_humanoid as hu  # noqa: E402
import lurk_model as lm  # noqa: E402

out = lm.begin("Zombie")
build = hu.Build(hips=0.92, torso=0.52, stoop=0.11, neck=0.1, head=0.23, shoulders=0.18, upper_arm=0.3,
                 lower_arm=0.27, hand=0.19, hip_width=0.09, foot=0.25, girth=1.0)
skin = lm.material("Rot", texture="Skin", colour=(0.7, 0.78, 0.62), roughness=0.7, tile=0.35)
dark = lm.material("Hollow", colour=(0.05, 0.02, 0.02), roughness=1.0)
eyes = lm.material("Eyes", colour=(0.7, 0.65, 0.35), roughness=0.4, emission=(0.15, 0.13, 0.03))
shirt = lm.cloth("Shirt", (0.46, 0.48, 0.5))
trousers = lm.cloth("Trousers", (0.32, 0.27, 0.22))

shape = hu.profile([(-0.12, 0.15, 0.1), (0.0, 0.16, 0.11), (0.3, 0.14, 0.1), (0.55, 0.155, 0.11), (0.78, 0.165, 0.115),
                    (0.86, 0.17, 0.1), (0.92, 0.15, 0.085), (0.96, 0.1, 0.07), (0.98, 0.06, 0.055)])
arm_radii, leg_radii = (0.055, 0.045, 0.036, 0.04, 0.028), (0.085, 0.068, 0.05, 0.055, 0.032)
joints = hu.skeleton(build)
rig = lm.armature("Zombie", joints)
body = lm.MeshBuilder(joints)
hu.torso(body, build, skin, shape)
hu.torso(body, build, shirt, shape, span=(0.05, 0.93), inflate=0.012)
hu.torso(body, build, trousers, shape, span=(-0.12, 0.12), inflate=0.014, rings=4, caps=True)
hu.neck(body, build, joints, skin, 0.05)
hu.head(body, build, joints, skin, dark, eyes=eyes, gaunt=0.8)
for side, sign in hu.SIDES:
    hu.arm(body, build, joints, side, sign, skin, arm_radii)
    hu.arm(body, build, joints, side, sign, shirt, arm_radii, span=(0, 3), inflate=0.012)
    hu.hand(body, build, side, sign, skin, finger=1.1)
    hu.leg(body, build, joints, side, sign, skin, leg_radii)
    hu.leg(body, build, joints, side, sign, trousers, leg_radii, span=(0, 5 if side == "Right" else 4), inflate=0.014)
    hu.foot(body, build, joints, side, sign, skin)
hu.finish("Zombie", rig, body)

lolled = {"Neck": (8, 0, 0), "Head": (10, 12, 6), "Spine": (4, 0, 0)}
lm.action(rig, "Idle", 2.0, [
    (0.0, lm.blend(lolled, {"Spine": (0, 3, 0), "LeftUpperArm": (4, 0, 0), "RightUpperArm": (-3, 0, 0)},
                   hu.crouch(build, -6, 10))),
    (1.0, lm.blend(lolled, {"Spine": (2, -3, 0), "Head": (4, 4, -4), "LeftUpperArm": (-3, 0, 0),
                            "RightUpperArm": (4, 0, 0)}, hu.crouch(build, -6, 10))),
], loop=True)

def reaching(phase):
    sway = 4 if phase < 0.5 else -4
    return {"LeftUpperArm": (-62, -6, 0), "RightUpperArm": (-48, 4, 0), "LeftLowerArm": (-8, 0, 0),
            "RightLowerArm": (-14, 0, 0), "Head": (8, 12, 0), "Spine": (0, sway, 0)}

lm.action(rig, "Walk", 1.4, hu.gait(build, hu.Gait(1.4, thigh_forward=18, thigh_back=12, knee_swing=36, knee_contact=8,
                                                  arm_swing=4, elbow=6, lean=12, pelvis_turn=9), extra=reaching),
          loop=True)

stance = lm.blend(lolled, hu.crouch(build, -6, 10))
lunge = {"LeftUpperLeg": (-30, 0, 0), "LeftLowerLeg": (34, 0, 0), "LeftFoot": (-4, 0, 0), "RightUpperLeg": (14, 0, 0),
         "RightLowerLeg": (10, 0, 0), "RightFoot": (-24, 0, 0), "offset": (0, -0.15, -0.07)}
lm.action(rig, "Attack", 1.2, [
    (0.0, stance),
    (0.3, lm.blend(lunge, {"LeftUpperArm": (-95, -10, 0), "RightUpperArm": (-90, 10, 0), "Spine": (14, 0, 0),
                           "Chest": (6, 0, 0), "Head": (-10, 0, 0)})),
    (0.55, lm.blend(lunge, {"LeftUpperArm": (-80, 0, -22), "RightUpperArm": (-78, 0, 22), "LeftLowerArm": (-40, 0, 0),
                            "RightLowerArm": (-40, 0, 0), "Spine": (18, 0, 0), "Chest": (10, 0, 0), "Neck": (14, 0, 0),
                            "Head": (18, 0, 0)})),
    (0.8, lm.blend(lunge, {"LeftUpperArm": (-70, 0, -24), "RightUpperArm": (-70, 0, 24), "LeftLowerArm": (-55, 0, 0),
                           "RightLowerArm": (-55, 0, 0), "Spine": (20, 0, 0), "Chest": (12, 0, 0), "Neck": (10, 0, 12),
                           "Head": (-12, 0, 10)})),
    (1.2, stance),
])
lm.action(rig, "Death", 1.6, [
    (0.0, stance),
    (0.35, lm.blend(hu.crouch(build, -28, 50), {"Spine": (10, 0, 0), "Head": (25, 0, 0), "LeftUpperArm": (-20, 0, 0),
                                                "RightUpperArm": (-30, 0, 0)})),
    (0.8, {"Hips": (-45, 0, 0), "offset": (0, 0.15, -0.4), "LeftUpperLeg": (-40, 0, 0), "RightUpperLeg": (-30, 0, 0),
           "LeftLowerLeg": (60, 0, 0), "RightLowerLeg": (50, 0, 0), "LeftUpperArm": (-110, -20, 0),
           "RightUpperArm": (-90, 20, 0), "Head": (-20, 0, 0)}),
    (1.2, {"Hips": (-88, 0, 0), "offset": (0, 0.3, -0.8), "LeftUpperLeg": (-10, 0, 0), "RightUpperLeg": (-6, 0, 0),
           "LeftLowerLeg": (25, 0, 0), "RightLowerLeg": (15, 0, 0), "LeftUpperArm": (-10, -70, 0),
           "RightUpperArm": (-15, 60, 0), "Head": (-15, 0, 0)}),
    (1.6, {"Hips": (-90, 0, 0), "offset": (0, 0.3, -0.82), "LeftUpperLeg": (-8, -4, 0), "RightUpperLeg": (-4, 6, 0),
           "LeftLowerLeg": (18, 0, 0), "RightLowerLeg": (12, 0, 0), "LeftUpperArm": (4, -75, 0),
           "RightUpperArm": (4, 68, 0), "LeftLowerArm": (-20, 0, 0), "Head": (0, 0, 35)}),
])
lm.export(out)
