"""An iron padlock: a body 6 cm wide with a keyhole and a shackle, a node of its own named
Shackle whose origin is at the top of its left leg (glTF +X) where it pivots open. The root's
origin is the middle of the body."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Padlock")
iron = lm.metal("Iron", colour=(0.55, 0.53, 0.5), roughness=0.5)
steel = lm.metal("Steel", colour=(0.85, 0.85, 0.85), roughness=0.3)
dark = lm.material("Keyhole", colour=(0.02, 0.02, 0.02), roughness=1.0)

W, H, T = 0.06, 0.065, 0.024
body = lm.MeshBuilder()
body.box((W, T, H), material=iron, bevel=0.006, segments=2)
body.cylinder(0.004, 0.004, at=(0, -T / 2, 0.006), rotate=(90, 0, 0), material=dark, sides=8)
body.box((0.003, 0.004, 0.01), at=(0, -T / 2, -0.002), material=dark)
padlock = body.finish("Padlock")

shackle = lm.MeshBuilder()
leg = 0.018                       # half the distance between the shackle's legs
top = H / 2
shackle.cylinder(0.0045, 0.03, at=(leg, 0, top + 0.01), material=steel, sides=8)
shackle.cylinder(0.0045, 0.03, at=(-leg, 0, top + 0.01), material=steel, sides=8)
shackle.torus(leg, 0.0045, at=(0, 0, top + 0.025), rotate=(90, 0, 0), material=steel, arc=180, sides=10, around=8)
shackle.finish("Shackle", parent=padlock, origin=(leg, 0, top))
lm.export(out)
