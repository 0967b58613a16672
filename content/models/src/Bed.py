"""An old wooden bed: a frame on four legs with a tall headboard and a lower footboard, a
mattress, a pillow and a blanket thrown over most of it. 2 m long along X with the headboard at
-X (as the game sees it, glTF's -X is its +X), 1.1 m wide; the floor is at the origin, under its
middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Bed")
wood = lm.wood()
ticking = lm.cloth("Mattress", (0.72, 0.68, 0.6))
linen = lm.cloth("Pillow", (0.85, 0.83, 0.78))
blanket = lm.cloth("Blanket", (0.42, 0.14, 0.12))

LENGTH, WIDTH = 2.0, 1.1
mesh = lm.MeshBuilder()
head, foot = -LENGTH / 2, LENGTH / 2
for x, height in ((head + 0.04, 1.15), (foot - 0.04, 0.8)):                 # corner posts
    for y in (-WIDTH / 2 + 0.04, WIDTH / 2 - 0.04):
        mesh.box((0.08, 0.08, height), at=(x, y, height / 2), material=wood, bevel=0.012)
        mesh.sphere(0.045, at=(x, y, height + 0.03), material=wood, rings=6, sides=8)
for x, top in ((head + 0.04, 1.05), (foot - 0.04, 0.7)):                    # head and foot boards
    mesh.box((0.04, WIDTH - 0.1, top - 0.45), at=(x, 0, (top + 0.45) / 2), material=wood, bevel=0.008)
    mesh.box((0.06, WIDTH - 0.1, 0.06), at=(x, 0, top), material=wood, bevel=0.01)
for y in (-WIDTH / 2 + 0.03, WIDTH / 2 - 0.03):                              # side rails
    mesh.box((LENGTH - 0.16, 0.04, 0.16), at=(0, y, 0.3), material=wood, bevel=0.008)
mesh.box((LENGTH - 0.12, WIDTH - 0.08, 0.18), at=(0, 0, 0.47), material=ticking, bevel=0.05, segments=3)
mesh.box((0.38, 0.72, 0.12), at=(head + 0.3, 0, 0.6), rotate=(0, 12, 0), material=linen, bevel=0.05, segments=3)
# The blanket covers the foot end and hangs over the sides.
mesh.box((1.45, WIDTH + 0.06, 0.05), at=(0.26, 0, 0.575), material=blanket, bevel=0.02, segments=2)
for y in (-(WIDTH / 2 + 0.02), WIDTH / 2 + 0.02):
    mesh.box((1.45, 0.03, 0.28), at=(0.26, y, 0.45), material=blanket, bevel=0.012)
mesh.box((0.03, WIDTH + 0.06, 0.2), at=(0.26 + 0.74, 0, 0.49), material=blanket, bevel=0.012)
mesh.finish("Bed")
lm.export(out)
