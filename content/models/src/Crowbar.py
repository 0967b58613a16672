"""A steel crowbar 0.6 m long along glTF Z: a hooked claw curling up at the back (-Z) and a
flat chisel end, slightly bent, at the front. The origin is at its middle."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lurk_model as lm  # noqa: E402
from mathutils import Vector  # noqa: E402

out = lm.begin("Crowbar")
steel = lm.metal("Steel", colour=(0.45, 0.2, 0.16), roughness=0.5)     # painted red, chipped

R = 0.009
LENGTH = 0.6
# The bar's axis as one path: Blender's -Y is the front (glTF +Z); the hook bends up (+Z).
path = [Vector((0, -LENGTH / 2 + 0.005, 0.012)), Vector((0, -LENGTH / 2 + 0.04, 0.0))]
path += [Vector((0, y, 0)) for y in (-0.15, 0.0, 0.15)]
bend_centre, bend = Vector((0, LENGTH / 2 - 0.1, 0.045)), 0.045
for i in range(7):                                                     # the hook: an arc up and over
    a = math.pi * i / 6 * 0.95
    path.append(bend_centre + Vector((0, math.sin(a) * bend, -math.cos(a) * bend)))
rings = []
for i, p in enumerate(path):
    flat = 0.45 if i == 0 else (0.7 if i == len(path) - 1 else 1.0)     # the ends are hammered flat
    rings.append((p, R * (1.6 if i in (0, len(path) - 1) else 1.0), R * flat))
mesh = lm.MeshBuilder()
mesh.loft(rings, steel, sides=6, up=(1, 0, 0))
mesh.box((0.004, 0.02, 0.012), at=path[-1] + Vector((0, -0.008, -0.004)), rotate=(40, 0, 0), material=steel)
mesh.finish("Crowbar")
lm.export(out)
