"""A sliding puzzle block: a 1 m wooden block with bevelled edges and a raised face; the
puzzle scales it to its cell, so its size here is one unit each way, centred on its origin."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("PuzzleBlock")
wood = lm.material("Wood", texture="Wood", colour=(0.95, 0.88, 0.78), roughness=0.7, tile=0.8)
mesh = lm.MeshBuilder()
mesh.box((1.0, 0.9, 1.0), material=wood, bevel=0.08, segments=2)
mesh.box((0.8, 0.1, 0.8), at=(0, -0.47, 0), material=wood, bevel=0.04, segments=2)   # the face towards the player
mesh.finish("PuzzleBlock")
lm.export(out)
