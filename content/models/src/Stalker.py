"""The stalker: a gaunt, stooped humanoid about two metres tall with long thin limbs, pale skin
and a rag about its hips; the game's enemy in the House."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_humanoid as hu  # noqa: E402
import lurk_model as lm  # noqa: E402
from mathutils import Vector  # noqa: E402

out = lm.begin("Stalker")
build = hu.Build(hips=1.07, torso=0.57, stoop=0.17, neck=0.13, head=0.25, shoulders=0.175, upper_arm=0.41,
                 lower_arm=0.39, hand=0.25, hip_width=0.085, ankle=0.085, foot=0.27, girth=0.8)
skin = lm.material("Skin", texture="Skin", colour=(0.92, 0.9, 0.88), roughness=0.6, tile=0.35)
dark = lm.material("Hollow", colour=(0.03, 0.02, 0.02), roughness=1.0)
eyes = lm.material("Eyes", colour=(0.75, 0.75, 0.65), roughness=0.3, emission=(0.35, 0.33, 0.25))
rag = lm.material("Rag", texture="Fabric", colour=(0.36, 0.32, 0.28), roughness=1.0, tile=0.8, double_sided=True)

joints = hu.skeleton(build)
rig = lm.armature("Stalker", joints)
body = lm.MeshBuilder(joints)
hu.torso(body, build, skin, hu.profile([(-0.12, 0.11, 0.08), (0.0, 0.125, 0.09), (0.3, 0.095, 0.07), (0.55, 0.125, 0.09),
                                         (0.78, 0.14, 0.095), (0.86, 0.155, 0.085), (0.92, 0.135, 0.075), (0.96, 0.09, 0.06),
                                         (0.98, 0.055, 0.05)]))
hu.neck(body, build, joints, skin, 0.045)
hu.head(body, build, joints, skin, dark, eyes=eyes, skull=(0.95, 1.05, 1.1))
for side, sign in hu.SIDES:
    hu.arm(body, build, joints, side, sign, skin, (0.055, 0.042, 0.036, 0.04, 0.026))
    hu.hand(body, build, side, sign, skin, finger=1.35)
    hu.leg(body, build, joints, side, sign, skin, (0.085, 0.065, 0.05, 0.056, 0.032))
    hu.foot(body, build, joints, side, sign, skin)
# A rag wound about the hips, hanging unevenly over the thighs.
hips = build.spine(0.0)
body.loft([(hips + Vector((0, 0, 0.1)), 0.14, 0.105), (hips + Vector((0, 0, -0.02)), 0.168, 0.122),
           (hips + Vector((0, 0.0, -0.12)), 0.172, 0.14), (hips + Vector((0, 0.0, -0.22)), 0.174, 0.155)],
          rag, sides=14, caps=False, bones=["Hips", "LeftUpperLeg", "RightUpperLeg"])
hu.finish("Stalker", rig, body)

rest = {}
breathe = {"Chest": (-3, 0, 0), "LeftShoulder": (0, -3, 0), "RightShoulder": (0, 3, 0), "Head": (2, 5, 0),
           "LeftUpperArm": (-3, 0, 0), "RightUpperArm": (3, 0, 0)}
lm.action(rig, "Idle", 2.0, [(0.0, {"Head": (0, -2, 0)}), (1.0, breathe)], loop=True)

def look(yaw, tilt=0):
    return {"Chest": (0, 0, yaw * 0.2), "Neck": (0, 0, yaw * 0.35), "Head": (-4, tilt, yaw * 0.45),
            "LeftUpperArm": (0, 0, 0), "RightUpperArm": (0, 0, 0)}

lm.action(rig, "LookAround", 4.0, [(0.0, look(0)), (0.9, look(70, -6)), (1.5, look(65, -8)), (2.1, look(0, 8)),
                                   (2.9, look(-75, 6)), (3.5, look(-70, 4))], loop=True)
lm.action(rig, "Walk", 1.0, hu.gait(build, hu.Gait(1.0, thigh_forward=24, thigh_back=17, knee_swing=52,
                                                  arm_swing=10, elbow=12, lean=6)), loop=True)
lm.action(rig, "Run", 0.6, hu.gait(build, hu.Gait(0.6, thigh_forward=30, thigh_back=18, knee_swing=95,
                                                 knee_contact=12, knee_push=22, toe_off=25, arm_swing=38,
                                                 elbow=60, lean=22, pelvis_turn=8, flight=0.04)), loop=True)

def arms(pitch, elbow, inward=0, side_lift=0):
    return {"LeftUpperArm": (pitch, -side_lift, -inward), "RightUpperArm": (pitch, side_lift, inward),
            "LeftLowerArm": (elbow, 0, 0), "RightLowerArm": (elbow, 0, 0)}

lunge = {"LeftUpperLeg": (-28, 0, 0), "LeftLowerLeg": (30, 0, 0), "LeftFoot": (-2, 0, 0),
         "RightUpperLeg": (14, 0, 0), "RightLowerLeg": (8, 0, 0), "RightFoot": (-20, 0, 0), "offset": (0, -0.16, -0.06)}
lm.action(rig, "Seize", 1.0, [
    (0.0, rest),
    (0.35, lm.blend(arms(-85, -8, side_lift=8), lunge, {"Spine": (12, 0, 0), "Chest": (6, 0, 0), "Head": (-14, 0, 0)})),
    (0.55, lm.blend(arms(-80, -35, inward=18), lunge, {"Spine": (14, 0, 0), "Chest": (6, 0, 0), "Head": (-10, 0, 0)})),
    (1.0, lm.blend(arms(-40, -105, inward=20), {"Spine": (4, 0, 0), "Head": (6, 0, 0), "offset": (0, -0.04, 0)})),
])
lm.action(rig, "Strike", 0.8, [
    (0.0, rest),
    (0.25, {"RightUpperArm": (-160, 15, 0), "RightLowerArm": (-45, 0, 0), "Chest": (-6, 0, -18), "Spine": (-4, 0, -6),
            "LeftUpperArm": (-20, 0, 0), "Head": (-6, 0, 10)}),
    (0.42, {"RightUpperArm": (-45, 0, 10), "RightLowerArm": (-10, 0, 0), "Chest": (14, 0, 22), "Spine": (14, 0, 8),
            "LeftUpperArm": (20, 0, 0), "Head": (-10, 0, -12), "offset": (0, -0.06, -0.03)}),
    (0.55, {"RightUpperArm": (5, -10, 10), "RightLowerArm": (-15, 0, 0), "Chest": (18, 0, 26), "Spine": (18, 0, 10),
            "LeftUpperArm": (25, 0, 0), "Head": (-12, 0, -14), "offset": (0, -0.07, -0.04)}),
    (0.8, rest),
])
lean_over = {"Spine": (32, 0, 0), "Chest": (22, 0, 0), "Neck": (-10, 0, 0), "Head": (-12, 0, 0)}
lm.action(rig, "BedKill", 2.5, [
    (0.0, rest),
    (0.6, lm.blend(lean_over, arms(-95, -10, side_lift=6), hu.crouch(build, -12, 18))),
    (1.0, lm.blend(lean_over, arms(-100, -35, inward=10), hu.crouch(build, -14, 22), {"Head": (12, 0, 0)})),
    (1.25, lm.blend(lean_over, arms(-95, -50, inward=12), hu.crouch(build, -14, 22), {"Head": (14, 4, 0)})),
    (1.9, lm.blend(arms(-30, -95, inward=18), hu.crouch(build, -6, 10), {"Spine": (8, 0, 0), "Chest": (-4, 0, 0),
                                                                         "Head": (4, 0, 0)})),
    (2.5, lm.blend(arms(-22, -75, inward=14), {"Spine": (6, 0, 0), "Head": (2, 0, 0)})),
])
reach_in = {"Spine": (38, 0, 0), "Chest": (32, 0, 0), "Neck": (-18, 0, 0), "Head": (-20, 0, 0)}
lm.action(rig, "ChestKill", 2.5, [
    (0.0, rest),
    (0.5, lm.blend(reach_in, arms(-80, -12, side_lift=6), hu.crouch(build, -40, 62))),
    (0.95, lm.blend(reach_in, {"Spine": (8, 0, 0)}, arms(-75, -20, inward=6), hu.crouch(build, -48, 74))),
    (1.3, lm.blend(reach_in, {"Spine": (8, 0, 0)}, arms(-70, -48, inward=14), hu.crouch(build, -48, 74))),
    (2.0, lm.blend(arms(-35, -100, inward=18), hu.crouch(build, -15, 24), {"Spine": (14, 0, 0), "Chest": (4, 0, 0)})),
    (2.5, lm.blend(arms(-25, -80, inward=14), {"Spine": (6, 0, 0)})),
])
lm.export(out)
