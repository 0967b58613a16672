"""A soldier about 1.8 m tall in fatigues, a plate vest, a helmet and boots, on the stalker's
skeleton. His hands are posed for a rifle held in the right hand (the Rifle model, its origin
on his RightHand joint); he walks, runs, raises it to aim, fires and falls."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_humanoid as hu  # noqa: E402
import lurk_model as lm  # noqa: E402
from mathutils import Vector  # noqa: E402

out = lm.begin("Soldier")
build = hu.Build(hips=0.96, torso=0.55, stoop=0.02, neck=0.08, head=0.24, shoulders=0.2, upper_arm=0.31,
                 lower_arm=0.28, hand=0.19, hip_width=0.1, foot=0.26, girth=1.08)
skin = lm.material("Skin", texture="Skin", colour=(0.92, 0.78, 0.66), roughness=0.6, tile=0.35)
dark = lm.material("Shade", colour=(0.12, 0.08, 0.06), roughness=1.0)
eyes = lm.material("Eyes", colour=(0.8, 0.78, 0.72), roughness=0.3)
fatigues = lm.cloth("Fatigues", (0.42, 0.44, 0.3))
vest = lm.cloth("Vest", (0.3, 0.31, 0.22))
leather = lm.material("Leather", texture="Fabric", colour=(0.14, 0.11, 0.09), roughness=0.7, tile=0.5)
helmet = lm.metal("Helmet", colour=(0.4, 0.42, 0.3), roughness=0.8)

shape = hu.profile([(-0.12, 0.15, 0.105), (0.0, 0.165, 0.115), (0.3, 0.15, 0.105), (0.55, 0.165, 0.115),
                    (0.78, 0.18, 0.12), (0.86, 0.185, 0.105), (0.92, 0.16, 0.09), (0.96, 0.105, 0.075),
                    (0.98, 0.065, 0.06)])
arm_radii, leg_radii = (0.055, 0.046, 0.037, 0.041, 0.029), (0.087, 0.07, 0.052, 0.057, 0.034)
joints = hu.skeleton(build)
rig = lm.armature("Soldier", joints)
body = lm.MeshBuilder(joints)
hu.torso(body, build, fatigues, shape, span=(-0.12, 0.97))                  # the uniform is the body
hu.torso(body, build, vest, shape, span=(0.2, 0.92), inflate=0.03, rings=8, caps=True)
for side, sign in hu.SIDES:                                                   # pouches and a belt
    for x in (0.05, 0.12):
        body.box((0.06, 0.05, 0.08), at=(sign * x, build.spine(0.5).y - 0.15, build.spine(0.45).z), material=vest,
                 bevel=0.008, bones=["Spine", "Chest"])
body.loft([(build.spine(0.05), 0.178, 0.128), (build.spine(0.12), 0.178, 0.128)], leather, sides=16,
          bones=["Hips", "Spine"])
hu.neck(body, build, joints, skin, 0.055)
hu.head(body, build, joints, skin, dark, eyes=eyes, gaunt=0.3)
head = hu.joint(joints, "Head")
crown = head.head + (head.tail - head.head).normalized() * build.head * 0.62 + Vector((0, -0.005, 0))
body.sphere(1.0, at=crown, scale=(0.108, 0.125, 0.125), material=helmet, rings=12, sides=18, above=-0.12, bones="Head")
body.sphere(1.0, at=crown + Vector((0, 0, -0.01)), scale=(0.12, 0.138, 0.04), material=helmet, rings=8, sides=18,
            above=-0.3, bones="Head")                                                  # the rim
for side, sign in hu.SIDES:
    hu.arm(body, build, joints, side, sign, fatigues, arm_radii)
    hu.hand(body, build, side, sign, skin)
    hu.leg(body, build, joints, side, sign, fatigues, leg_radii)
    hu.foot(body, build, joints, side, sign, leather, boot=0.012)
hu.finish("Soldier", rig, body)

carry = {"RightUpperArm": (-22, 14, 0), "RightLowerArm": (-78, 0, 0), "RightHand": (0, 0, 20),
         "LeftUpperArm": (-42, -4, -28), "LeftLowerArm": (-62, 0, 0)}
aim = {"RightUpperArm": (-62, 38, 0), "RightLowerArm": (-92, 0, 0), "RightHand": (0, 0, 25),
       "LeftUpperArm": (-82, 0, -28), "LeftLowerArm": (-28, 0, 0), "Chest": (0, 0, 12), "Neck": (6, 0, -6),
       "Head": (8, 0, -8), "Spine": (4, 0, 0)}
breath = {"Chest": (-2, 0, 0), "Head": (-1, 0, 3)}
lm.action(rig, "Idle", 2.0, [(0.0, carry), (1.0, lm.blend(carry, breath))], loop=True)
lm.action(rig, "Walk", 1.0, hu.gait(build, hu.Gait(1.0, thigh_forward=24, thigh_back=18, knee_swing=52, arm_swing=0,
                                                  elbow=0, lean=4), extra=lambda phase: carry), loop=True)
lm.action(rig, "Run", 0.6, hu.gait(build, hu.Gait(0.6, thigh_forward=42, thigh_back=26, knee_swing=90, knee_contact=12,
                                                 knee_push=20, toe_off=25, arm_swing=0, elbow=0, lean=15,
                                                 pelvis_turn=6, flight=0.04),
                                   extra=lambda phase: lm.blend(carry, {"RightUpperArm": (-10, 0, 0)})), loop=True)
lm.action(rig, "Aim", 0.5, [(0.0, carry), (0.5, aim)])
lm.action(rig, "Fire", 0.3, [(0.0, aim), (0.05, lm.blend(aim, {"Chest": (-5, 0, 2), "RightUpperArm": (6, 0, 0),
                                                             "LeftUpperArm": (5, 0, 0), "Head": (-3, 0, 0)})),
                             (0.3, aim)])
lm.action(rig, "Death", 1.6, [
    (0.0, carry),
    (0.25, lm.blend(carry, {"Chest": (-14, 0, -8), "Head": (-20, 0, 0), "Spine": (-6, 0, 0)})),
    (0.7, lm.blend(hu.crouch(build, -5, 95), {"Spine": (20, 0, 0), "Head": (20, 0, 0), "RightUpperArm": (-10, 10, 0),
                                              "LeftUpperArm": (-20, 0, 0), "RightLowerArm": (-30, 0, 0)})),
    (1.2, {"Hips": (80, 0, 0), "offset": (0, -0.35, -0.78), "LeftUpperLeg": (-10, 0, 0), "RightUpperLeg": (-14, 0, 0),
           "LeftLowerLeg": (20, 0, 0), "RightLowerLeg": (30, 0, 0), "LeftUpperArm": (-60, -30, 0),
           "RightUpperArm": (-40, 30, 0), "Head": (-30, 0, 0)}),
    (1.6, {"Hips": (88, 0, 0), "offset": (0, -0.38, -0.84), "LeftUpperLeg": (-6, -4, 0), "RightUpperLeg": (-8, 5, 0),
           "LeftLowerLeg": (12, 0, 0), "RightLowerLeg": (22, 0, 0), "LeftUpperArm": (-30, -40, 0),
           "RightUpperArm": (-20, 45, 0), "LeftLowerArm": (-30, 0, 0), "Head": (-20, 0, 40)}),
])
lm.export(out)
