"""A sliding puzzle block: a wooden block one metre each way, centred on its origin, with
bevelled edges and a raised panel on its front and back faces (glTF +Z and -Z); the puzzle
scales it to its cell and tints it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("PuzzleBlock")
wood = lm.material("Wood", texture="Wood", colour=(1.0, 0.95, 0.9), roughness=0.6, tile=1.0)
mesh = lm.MeshBuilder()
mesh.box((1.0, 0.84, 1.0), material=wood, bevel=0.08, segments=2)
for face in (-1, 1):
    mesh.box((0.78, 0.08, 0.78), at=(0, face * 0.42, 0), material=wood, bevel=0.04, segments=2)
mesh.finish("PuzzleBlock")
lm.export(out)
