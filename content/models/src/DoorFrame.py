"""The frame of a door opening 1.2 m wide and 2.2 m tall in a 0.2 m wall: thin linings on the
opening's sides and head, and moulded trims on both faces of the wall. Its origin is the door's
hinge (the opening runs from it along glTF -X), so a Door and its DoorFrame share one place."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("DoorFrame")
wood = lm.wood("Wood", colour=(0.8, 0.7, 0.6))

W, H, WALL = 1.2, 2.2, 0.2
TRIM, PROUD, LINING = 0.1, 0.025, 0.012
mesh = lm.MeshBuilder()
for x in (LINING / 2, -W - LINING / 2):                                     # linings
    mesh.box((LINING, WALL, H), at=(x, 0, H / 2), material=wood)
mesh.box((W + 2 * LINING, WALL, LINING), at=(-W / 2, 0, H + LINING / 2), material=wood)
for face in (-1, 1):                                                         # trims
    y = face * (WALL / 2 + PROUD / 2)
    for x in (TRIM / 2, -W - TRIM / 2):
        mesh.box((TRIM, PROUD, H + TRIM), at=(x, y, (H + TRIM) / 2), material=wood, bevel=0.008, segments=2)
    mesh.box((W + 2 * TRIM + 0.03, PROUD + 0.01, TRIM + 0.02), at=(-W / 2, y + face * 0.005, H + TRIM / 2 + 0.01),
             material=wood, bevel=0.01, segments=2)
    for x in (TRIM / 2, -W - TRIM / 2):                                      # plinth blocks
        mesh.box((TRIM + 0.01, PROUD + 0.01, 0.2), at=(x, y + face * 0.005, 0.1), material=wood, bevel=0.005)
mesh.finish("DoorFrame")
lm.export(out)
