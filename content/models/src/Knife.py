"""A fighting knife 28 cm long, the point towards glTF +Z (its front), the edge down; the origin
is the middle of the handle."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Knife")
blade = lm.metal("Blade", colour=(0.9, 0.9, 0.92), roughness=0.25)
steel = lm.metal("Guard", colour=(0.4, 0.4, 0.4), roughness=0.5)
wood = lm.wood("Handle", colour=(0.8, 0.65, 0.5))

SPINE = 0.014          # height of the blade's straight back above the handle's axis
mesh = lm.MeshBuilder()
rings = [(0.0, 0.028), (-0.09, 0.027), (-0.14, 0.019), (-0.165, 0.008), (-0.175, 0.0015)]
mesh.loft([((0, y - 0.06, SPINE - h / 2), 0.0018, h / 2) for y, h in rings], blade, sides=6, up=(0, 0, 1))
mesh.box((0.022, 0.008, 0.045), at=(0, -0.056, 0.0), material=steel, bevel=0.002)               # guard
mesh.loft([((0, -0.05, 0), 0.011, 0.013), ((0, 0.0, 0), 0.012, 0.015), ((0, 0.05, 0), 0.011, 0.013)], wood,
          sides=10, up=(0, 0, 1))
for y in (-0.025, 0.0, 0.025):                                                                  # grip rings
    mesh.torus(0.0125, 0.002, at=(0, y, 0), rotate=(90, 0, 0), material=steel, sides=12, around=4)
mesh.sphere(0.012, at=(0, 0.055, 0), scale=(1, 0.6, 1.1), material=steel, rings=5, sides=10)    # pommel
mesh.finish("Knife")
lm.export(out)
