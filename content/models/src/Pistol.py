"""A semi-automatic pistol about 19 cm long, the muzzle towards glTF +Z (its front); the origin
is the grip where the hand holds it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Pistol")
steel = lm.metal("GunMetal", colour=(0.3, 0.3, 0.32), roughness=0.4)
grip = lm.material("Grip", colour=(0.08, 0.07, 0.06), roughness=0.9)
black = lm.material("Bore", colour=(0.02, 0.02, 0.02), roughness=1.0)

mesh = lm.MeshBuilder()
mesh.box((0.028, 0.19, 0.034), at=(0, -0.045, 0.047), material=steel, bevel=0.004, segments=2)     # slide
for y in (0.02, 0.03, 0.04):                                                                     # serrations
    mesh.box((0.03, 0.003, 0.022), at=(0, y, 0.05), material=steel)
mesh.box((0.026, 0.15, 0.022), at=(0, -0.035, 0.02), material=steel, bevel=0.003)                 # frame
mesh.cylinder(0.0045, 0.006, at=(0, -0.14, 0.05), rotate=(90, 0, 0), material=black, sides=8)
mesh.box((0.005, 0.006, 0.007), at=(0, -0.13, 0.067), material=steel)                            # sights
mesh.box((0.014, 0.006, 0.007), at=(0, 0.04, 0.067), material=steel)
mesh.box((0.03, 0.048, 0.11), at=(0, 0.022, -0.04), rotate=(18, 0, 0), material=grip, bevel=0.006)  # grip
mesh.torus(0.02, 0.0028, at=(0, -0.025, 0.008), rotate=(0, 90, 0), material=steel, arc=180, sides=8, around=5)
mesh.box((0.004, 0.005, 0.016), at=(0, -0.018, 0.003), rotate=(10, 0, 0), material=steel)        # trigger
mesh.finish("Pistol")
lm.export(out)
