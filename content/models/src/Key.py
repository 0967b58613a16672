"""An old iron door key about 10 cm long lying along glTF Z: the bow (a ring) at the back
(-Z), the bit at the front; standing on edge, its bow and bit in the glTF YZ plane. The origin
is at its middle."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402

out = lm.begin("Key")
iron = lm.metal("Iron", colour=(0.75, 0.65, 0.45), roughness=0.4)

mesh = lm.MeshBuilder()
# Blender's +Y is the key's back (glTF -Z).
mesh.torus(0.013, 0.0032, at=(0, 0.036, 0), rotate=(0, 90, 0), material=iron, sides=16, around=6)
mesh.cylinder(0.0035, 0.072, at=(0, -0.012, 0), rotate=(90, 0, 0), material=iron, sides=8)
mesh.cylinder(0.0055, 0.008, at=(0, 0.02, 0), rotate=(90, 0, 0), material=iron, sides=8)
mesh.box((0.0035, 0.016, 0.014), at=(0, -0.038, -0.009), material=iron, bevel=0.0008)
mesh.box((0.0035, 0.004, 0.006), at=(0, -0.032, -0.018), material=iron)
mesh.box((0.0035, 0.004, 0.004), at=(0, -0.043, -0.017), material=iron)
mesh.finish("Key")
lm.export(out)
