"""A panelled wooden door leaf 1.2 m wide and 2.2 m tall, hinged on its left edge at the node
origin: the leaf runs from the hinge along glTF -X (the game's +X) with the floor at the origin.
Iron hinges on the hinge edge, a knob and a keyhole on both faces at the free edge."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Door")
wood = lm.wood("Wood", colour=(0.95, 0.82, 0.7))
iron = lm.metal("Iron", colour=(0.4, 0.38, 0.36), roughness=0.6)
brass = lm.metal("Brass", colour=(0.85, 0.7, 0.4), roughness=0.35)

W, H, T = 1.2, 2.2, 0.05
GAP = 0.006
mesh = lm.MeshBuilder()
mid = -W / 2
mesh.box((W - 2 * GAP, T, H - 2 * GAP), at=(mid, 0, H / 2), material=wood, bevel=0.006)
# Four raised panels on each face, framed by stiles and rails.
for face in (-1, 1):
    for z0, z1 in ((0.18, 0.95), (1.12, 2.02)):
        for x0, x1 in ((-1.08, -0.64), (-0.56, -0.12)):
            mesh.box((x1 - x0, 0.012, z1 - z0), at=((x0 + x1) / 2, face * (T / 2 + 0.004), (z0 + z1) / 2),
                     material=wood, bevel=0.01, segments=2)
for z in (0.3, H - 0.3):                                                    # hinges
    mesh.cylinder(0.012, 0.12, at=(0.004, 0, z), material=iron, sides=8)
    for face in (-1, 1):
        mesh.box((0.14, 0.004, 0.06), at=(-0.07, face * (T / 2 + 0.002), z), material=iron, bevel=0.001)
knob_x, knob_z = -W + 0.08, 1.0
for face in (-1, 1):
    mesh.cylinder(0.03, 0.006, at=(knob_x, face * (T / 2 + 0.003), knob_z), rotate=(90, 0, 0), material=brass, sides=12)
    mesh.cylinder(0.008, 0.05, at=(knob_x, face * (T / 2 + 0.025), knob_z), rotate=(90, 0, 0), material=brass, sides=8)
    mesh.sphere(0.026, at=(knob_x, face * (T / 2 + 0.055), knob_z), scale=(1, 0.7, 1), material=brass, rings=6, sides=10)
    mesh.box((0.03, 0.004, 0.09), at=(knob_x, face * (T / 2 + 0.002), knob_z - 0.09), material=brass, bevel=0.002)
mesh.finish("Door")
lm.export(out)
