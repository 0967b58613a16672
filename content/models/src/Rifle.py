"""A wood-stocked battle rifle about a metre long, the muzzle towards glTF +Z (its front); the
origin is the pistol grip where the right hand holds it, the barrel above it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Rifle")
steel = lm.metal("GunMetal", colour=(0.32, 0.32, 0.33), roughness=0.45)
wood = lm.wood("Stock", colour=(0.95, 0.75, 0.55))
black = lm.material("Bore", colour=(0.02, 0.02, 0.02), roughness=1.0)

mesh = lm.MeshBuilder()
# Blender's -Y is the front.
mesh.box((0.036, 0.3, 0.06), at=(0, -0.06, 0.045), material=steel, bevel=0.006)                # receiver
mesh.box((0.022, 0.12, 0.02), at=(0, -0.03, 0.085), material=steel, bevel=0.004)               # rear sight rail
mesh.cylinder(0.0085, 0.42, at=(0, -0.42, 0.055), rotate=(90, 0, 0), material=steel, sides=10)  # barrel
mesh.cylinder(0.012, 0.05, at=(0, -0.64, 0.055), rotate=(90, 0, 0), material=steel, sides=10)   # flash hider
mesh.cylinder(0.006, 0.01, at=(0, -0.666, 0.055), rotate=(90, 0, 0), material=black, sides=8)
mesh.box((0.006, 0.012, 0.05), at=(0, -0.57, 0.08), material=steel, bevel=0.001)                # front sight
mesh.box((0.044, 0.26, 0.05), at=(0, -0.34, 0.045), material=wood, bevel=0.01, segments=2)      # handguard
mesh.box((0.03, 0.065, 0.17), at=(0, -0.11, -0.06), rotate=(-14, 0, 0), material=steel, bevel=0.005)  # magazine
mesh.box((0.032, 0.045, 0.11), at=(0, 0.025, -0.035), rotate=(20, 0, 0), material=wood, bevel=0.008)  # grip
mesh.torus(0.025, 0.003, at=(0, -0.03, 0.01), rotate=(0, 90, 0), material=steel, arc=180, sides=8, around=5)
mesh.box((0.004, 0.006, 0.02), at=(0, -0.02, 0.005), material=steel)                           # trigger
# The stock: deeper towards the butt, a steel plate at its end.
mesh.loft([((0, 0.09, 0.04), 0.02, 0.03), ((0, 0.2, 0.025), 0.021, 0.045), ((0, 0.36, 0.01), 0.022, 0.062)],
          wood, sides=8, up=(0, 0, 1))
mesh.box((0.046, 0.01, 0.13), at=(0, 0.365, 0.01), material=steel, bevel=0.004)
mesh.finish("Rifle")
lm.export(out)
