"""A tall open shelf unit, 0.9 m wide, 1.8 m tall and 0.35 m deep, with four shelves and a back
of boards; its front faces glTF +Z, the floor at the origin under its middle. A few jars and
books stand on it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Shelf")
wood = lm.wood("Wood", colour=(0.85, 0.78, 0.7))
tin = lm.metal("Tin", colour=(0.7, 0.68, 0.62), roughness=0.5)
covers = [lm.cloth(f"Binding{i}", colour) for i, colour in enumerate(((0.35, 0.12, 0.1), (0.15, 0.2, 0.3),
                                                                      (0.25, 0.27, 0.15)))]

W, H, D, BOARD = 0.9, 1.8, 0.35, 0.025
mesh = lm.MeshBuilder()
for x in (-W / 2 + BOARD / 2, W / 2 - BOARD / 2):
    mesh.box((BOARD, D, H), at=(x, 0, H / 2), material=wood, bevel=0.004)
mesh.box((W, D + 0.02, BOARD), at=(0, -0.01, H - BOARD / 2), material=wood, bevel=0.006)
shelves = [0.08, 0.5, 0.92, 1.34]
for z in shelves:
    mesh.box((W - 2 * BOARD, D - 0.02, BOARD), at=(0, -0.01, z), material=wood, bevel=0.003)
mesh.box((W - 2 * BOARD, 0.04, 0.08), at=(0, -D / 2 + 0.02, 0.04), material=wood, bevel=0.004)   # plinth
for i in range(4):                                                           # back boards
    mesh.box((W / 4 - 0.004, 0.012, H - 0.03), at=(-W / 2 + W / 8 + i * W / 4, D / 2 - 0.006, H / 2), material=wood)
for x, z, r, h in ((-0.28, shelves[1], 0.045, 0.14), (-0.16, shelves[1], 0.04, 0.1), (0.25, shelves[3], 0.05, 0.16)):
    mesh.cylinder(r, h, at=(x, 0, z + BOARD / 2 + h / 2), material=tin, sides=10)
x = 0.05
for i, (width, height) in enumerate(((0.035, 0.24), (0.05, 0.27), (0.03, 0.22), (0.045, 0.26), (0.04, 0.2))):
    mesh.box((width, 0.18, height), at=(x, 0.0, shelves[2] + BOARD / 2 + height / 2), rotate=(0, -8 if i == 4 else 0, 0),
             material=covers[i % 3], bevel=0.004)
    x += width + 0.004
mesh.finish("Shelf")
lm.export(out)
