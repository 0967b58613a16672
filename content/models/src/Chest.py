"""A large wooden chest bound with iron, big enough to hide in: 1.6 m wide, 0.9 m deep, its lid
a node of its own named Lid, hinged along the back (glTF -Z) at the top of the box, so turning
Lid about its X axis opens it. The floor is at the origin, under its middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Chest")
wood = lm.wood("Wood", colour=(0.9, 0.8, 0.7))
iron = lm.metal("Iron", colour=(0.45, 0.43, 0.42), roughness=0.6)

W, D, H, LID = 1.6, 0.9, 0.62, 0.1     # width, depth, height of the box, thickness of the lid
body = lm.MeshBuilder()
body.box((W, D, H - 0.04), at=(0, 0, H / 2 + 0.02), material=wood, bevel=0.015)
for x in (-W / 2 + 0.05, W / 2 - 0.05):                                       # feet
    for y in (-D / 2 + 0.05, D / 2 - 0.05):
        body.box((0.1, 0.1, 0.04), at=(x, y, 0.02), material=wood, bevel=0.008)
for x in (-W / 2 + 0.15, W / 2 - 0.15):                                       # iron bands
    body.box((0.05, D + 0.012, H - 0.06), at=(x, 0, H / 2 + 0.02), material=iron, bevel=0.004)
for x in (-W / 2 - 0.005, W / 2 + 0.005):                                     # corner irons, handles
    body.box((0.012, D + 0.012, 0.05), at=(x, 0, H - 0.05), material=iron, bevel=0.003)
    body.torus(0.05, 0.008, at=(x * 1.012, 0, H * 0.62), rotate=(0, 90, 0), material=iron, arc=180, sides=8)
body.box((0.12, 0.012, 0.14), at=(0, -D / 2 - 0.004, H - 0.1), material=iron, bevel=0.003)    # lock plate
chest = body.finish("Chest")

lid = lm.MeshBuilder()
hinge = (0, D / 2, H)
lid.box((W + 0.02, D + 0.02, LID), at=(0, 0, H + LID / 2), material=wood, bevel=0.02, segments=2)
for x in (-W / 2 + 0.15, W / 2 - 0.15):
    lid.box((0.05, D + 0.03, LID + 0.01), at=(x, 0, H + LID / 2), material=iron, bevel=0.004)
lid.box((0.08, 0.012, 0.09), at=(0, -D / 2 - 0.012, H + 0.01), material=iron, bevel=0.003)   # hasp
for x in (-W / 3, W / 3):
    lid.cylinder(0.014, 0.12, at=(x, D / 2 + 0.012, H), rotate=(0, 90, 0), material=iron, sides=8)
lid.finish("Lid", parent=chest, origin=hinge)
lm.export(out)
