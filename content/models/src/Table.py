"""A plain kitchen table: a thick top 1.6 m by 0.9 m at 0.78 m on four turned legs joined by
aprons; long along X, the floor at the origin under its middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Table")
wood = lm.wood("Wood", colour=(1.0, 0.9, 0.8))

L, D, H, TOP = 1.6, 0.9, 0.78, 0.045
mesh = lm.MeshBuilder()
mesh.box((L, D, TOP), at=(0, 0, H - TOP / 2), material=wood, bevel=0.01, segments=2)
for x in (-L / 2 + 0.1, L / 2 - 0.1):
    for y in (-D / 2 + 0.1, D / 2 - 0.1):
        mesh.box((0.07, 0.07, 0.14), at=(x, y, H - TOP - 0.07), material=wood, bevel=0.006)
        mesh.cylinder(0.032, H - TOP - 0.2, at=(x, y, (H - TOP - 0.14) / 2 + 0.03), radius2=0.026, material=wood)
        mesh.sphere(0.034, at=(x, y, H - TOP - 0.15), scale=(1, 1, 0.6), material=wood, rings=5, sides=12)
        mesh.cylinder(0.022, 0.03, at=(x, y, 0.015), material=wood)
for y in (-D / 2 + 0.1, D / 2 - 0.1):
    mesh.box((L - 0.27, 0.025, 0.11), at=(0, y, H - TOP - 0.065), material=wood, bevel=0.005)
for x in (-L / 2 + 0.1, L / 2 - 0.1):
    mesh.box((0.025, D - 0.27, 0.11), at=(x, 0, H - TOP - 0.065), material=wood, bevel=0.005)
mesh.finish("Table")
lm.export(out)
