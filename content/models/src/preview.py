"""Renders an exported model to one PNG for a person to look at: a row of views (front, side,
three-quarter, back), and with --animation one row per time of that animation.

  blender -b --factory-startup --python content/models/src/preview.py -- MODEL.glb OUT.png \
      [--animation Walk --times 0,0.25,0.5,0.75] [--size 320] [--centre X,Y,Z --radius R] [--eevee]

--centre and --radius (Blender's axes, metres) look closer at a part, e.g. a head. The quick
Workbench render shows textures but not the colour factors that tint them; --eevee renders the
materials as they are (slower).

The file is read back through Blender's glTF importer, so what shows is what was exported.
"""

import math
import os
import sys
import tempfile

import bpy
import numpy as np
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
model, out = args[0], args[1]
eevee = "--eevee" in args
args = [a for a in args if a != "--eevee"]
options = dict(zip(args[2::2], args[3::2]))
animation = options.get("--animation")
times = [float(t) for t in options.get("--times", "0").split(",")] if animation else [None]
size = int(options.get("--size", "320"))

bpy.ops.wm.read_factory_settings(use_empty=True)
np.bool = bool   # Blender 3.4's glTF importer still uses this alias, which NumPy 1.24 removed
bpy.ops.import_scene.gltf(filepath=model)
scene = bpy.context.scene
if eevee:
    scene.render.engine = "BLENDER_EEVEE"
    scene.eevee.taa_render_samples = 16
    for angle, energy in ((-40, 4.0), (130, 1.5)):
        sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
        sun.data.energy = energy
        sun.rotation_euler = (math.radians(50), 0, math.radians(angle))
        scene.collection.objects.link(sun)
else:
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "TEXTURE"
    scene.display.shading.show_shadows = True
    scene.display.shading.show_cavity = True
scene.render.resolution_x = scene.render.resolution_y = size
scene.render.film_transparent = False
scene.world = bpy.data.worlds.new("Backdrop")
scene.world.color = (0.25, 0.27, 0.3)

rig = next((o for o in scene.objects if o.type == "ARMATURE"), None)
if animation:
    # The importer names an action after its animation and the object it moves.
    rig.animation_data.action = next(a for a in bpy.data.actions if a.name.split("_")[0] == animation)
    for track in rig.animation_data.nla_tracks:
        track.mute = True

# The camera framed on the model's rest bounds, and a floor under it (at the origin for a
# model that stands there, else under its lowest point).
points = [o.matrix_world @ Vector(c) for o in scene.objects if o.type == "MESH" for c in o.bound_box]
lo = Vector([min(p[k] for p in points) for k in range(3)])
hi = Vector([max(p[k] for p in points) for k in range(3)])
bpy.ops.mesh.primitive_plane_add(size=8, location=(0, 0, min(lo.z, 0.0)))
centre, radius = (lo + hi) / 2, max((hi - lo).length / 2, 0.05)
if "--centre" in options:
    centre, radius = Vector([float(c) for c in options["--centre"].split(",")]), float(options.get("--radius", "0.3"))
camera = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
scene.collection.objects.link(camera)
scene.camera = camera
camera.data.lens = 50
distance = radius / math.sin(math.radians(17))

views = [0, 90, 35, 180]   # degrees around the model from its front (Blender -Y)
tiles = []
with tempfile.TemporaryDirectory() as folder:
    for time in times:
        row = []
        if time is not None:
            scene.frame_set(int(round(time * scene.render.fps)))
        for angle in views:
            a = math.radians(angle)
            direction = Vector((math.sin(a), -math.cos(a), 0.35)).normalized()
            camera.location = centre + direction * distance
            camera.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
            path = os.path.join(folder, f"view{len(tiles)}_{len(row)}.png")
            scene.render.filepath = path
            bpy.ops.render.render(write_still=True)
            image = bpy.data.images.load(path)
            row.append(np.array(image.pixels[:]).reshape(size, size, 4))
        tiles.append(np.concatenate(row, axis=1))
    sheet = np.concatenate(tiles[::-1], axis=0)   # Blender's pixels run bottom up
    result = bpy.data.images.new("Sheet", sheet.shape[1], sheet.shape[0])
    result.pixels = sheet.ravel()
    result.filepath_raw = out
    result.file_format = "PNG"
    result.save()
print(f"preview: {out}")
