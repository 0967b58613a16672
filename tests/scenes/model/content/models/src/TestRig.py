# The model the engine's model tests load: a two-bone column, a textured skinned mesh and a plain
# static plate, with one animation for each way a key can be interpolated.
#
#   blender -b --factory-startup --python tests/scenes/model/content/models/src/TestRig.py -- \
#       tests/scenes/model/content/models/TestRig.glb
#
# The tests count on these figures, so a change here means a change there:
# - Column: 4 sides x 4 segments + 2 caps, flat shaded, the UVs running on unbroken along each
#   side: 4 x 10 + 2 x 4 = 48 vertices, 36 triangles. Skinned to Root (below 1 m), Tip (above)
#   and half to each at 1 m.
# - Plate: a 1 m quad, 1.5 m along Blender's +X (the engine's -X), colour 0.5, 0.25, 0.125 linear.
# - Images: Bumps (4 x 4, a normal map whose normals all lean towards +u and +v) and Checker
#   (8 x 8, red and white texels); the column's material takes the checker as its colour.
# - Animations: Bend (linear, 1 s: Tip turns 90 degrees about its X), Hold (step, 0.5 s: Root
#   moves up 0.25 m and doubles in size at 0.25 s), Ease (cubic spline, 2 s: the turn of Bend),
#   Late (linear, keyed from frame 12 to 36: a clip of 1 s once it starts at its first key).

import math
import os
import sys

import bpy

FPS = 24
HALF = 0.1  # the column's half width
HEIGHTS = [0.0, 0.5, 1.0, 1.5, 2.0]


def output_path():
    if "--" in sys.argv and len(sys.argv) > sys.argv.index("--") + 1:
        return sys.argv[sys.argv.index("--") + 1]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestRig.glb")


def image(name, width, height, texel, non_color=False):
    img = bpy.data.images.new(name, width, height, alpha=False, is_data=non_color)
    if non_color:
        img.colorspace_settings.name = "Non-Color"
    pixels = []
    for y in range(height):
        for x in range(width):
            pixels.extend(texel(x, y))
    img.pixels = pixels
    img.pack()
    return img


def skin_material():
    mat = bpy.data.materials.new("Skin")
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    checker = nodes.new("ShaderNodeTexImage")
    checker.image = image("Checker", 8, 8, lambda x, y: (1, 0, 0, 1) if (x + y) % 2 else (1, 1, 1, 1))
    links.new(checker.outputs["Color"], bsdf.inputs["Base Color"])
    bumps = nodes.new("ShaderNodeTexImage")
    # Every normal leans the same way, towards the texture's +u and +v: (0.42, 0.42, 0.8).
    bumps.image = image("Bumps", 4, 4, lambda x, y: (0.71, 0.71, 0.9, 1), non_color=True)
    normal_map = nodes.new("ShaderNodeNormalMap")
    links.new(bumps.outputs["Color"], normal_map.inputs["Color"])
    links.new(normal_map.outputs["Normal"], bsdf.inputs["Normal"])
    bsdf.inputs["Emission"].default_value = (0.2, 0.1, 0.0, 1.0)
    bsdf.inputs["Emission Strength"].default_value = 1.0
    bsdf.inputs["Metallic"].default_value = 0.25
    bsdf.inputs["Roughness"].default_value = 0.5
    return mat


def plain_material():
    mat = bpy.data.materials.new("Plain")
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (0.5, 0.25, 0.125, 1.0)
    return mat


def column_mesh():
    # Every side has its own vertices, so each side's UVs run from 0 to 1 across it.
    corners = [(-HALF, -HALF), (HALF, -HALF), (HALF, HALF), (-HALF, HALF)]
    verts, faces, uvs = [], [], []
    index = {}
    for c, (x, y) in enumerate(corners):
        for h, z in enumerate(HEIGHTS):
            index[(c, h)] = len(verts)
            verts.append((x, y, z))
    for side in range(4):
        a, b = side, (side + 1) % 4
        for h in range(len(HEIGHTS) - 1):
            faces.append((index[(a, h)], index[(b, h)], index[(b, h + 1)], index[(a, h + 1)]))
            v0, v1 = HEIGHTS[h] / 2, HEIGHTS[h + 1] / 2
            uvs.append([(0, v0), (1, v0), (1, v1), (0, v1)])
    top = len(HEIGHTS) - 1
    faces.append(tuple(index[(c, 0)] for c in (3, 2, 1, 0)))
    uvs.append([(0, 1), (1, 1), (1, 0), (0, 0)])
    faces.append(tuple(index[(c, top)] for c in (0, 1, 2, 3)))
    uvs.append([(0, 0), (1, 0), (1, 1), (0, 1)])
    mesh = bpy.data.meshes.new("Column")
    mesh.from_pydata(verts, [], faces)
    layer = mesh.uv_layers.new(name="UVMap")
    for face, face_uvs in zip(mesh.polygons, uvs):
        for loop, uv in zip(face.loop_indices, face_uvs):
            layer.data[loop].uv = uv
    mesh.materials.append(skin_material())
    return mesh, index


def plate_mesh():
    mesh = bpy.data.meshes.new("Plate")
    mesh.from_pydata([(-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0), (-0.5, 0.5, 0)], [], [(0, 1, 2, 3)])
    mesh.uv_layers.new(name="UVMap")
    mesh.materials.append(plain_material())
    return mesh


def armature(scene):
    data = bpy.data.armatures.new("Rig")
    rig = bpy.data.objects.new("Rig", data)
    scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    root = data.edit_bones.new("Root")
    root.head, root.tail = (0, 0, 0), (0, 0, 1)
    tip = data.edit_bones.new("Tip")
    tip.head, tip.tail = (0, 0, 1), (0, 0, 2)
    tip.parent = root
    tip.use_connect = True
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def key_turn(bone, frame, degrees):
    half = math.radians(degrees) / 2
    bone.rotation_quaternion = (math.cos(half), math.sin(half), 0, 0)
    bone.keyframe_insert("rotation_quaternion", frame=frame)


def action(rig, name, interpolation, keys):
    act = bpy.data.actions.new(name)
    rig.animation_data.action = act
    keys(rig.pose.bones)
    for curve in act.fcurves:
        for point in curve.keyframe_points:
            point.interpolation = interpolation
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, int(act.frame_range[0]), act)
    rig.animation_data.action = None


def bend(bones):
    key_turn(bones["Tip"], 0, 0)
    key_turn(bones["Tip"], FPS, 90)


def hold(bones):
    root = bones["Root"]
    for frame, up, size in ((0, 0.0, 1.0), (FPS // 4, 0.25, 2.0), (FPS // 2, 0.25, 2.0)):
        root.location = (0, up, 0)
        root.scale = (size, size, size)
        root.keyframe_insert("location", frame=frame)
        root.keyframe_insert("scale", frame=frame)


def ease(bones):
    key_turn(bones["Tip"], 0, 0)
    key_turn(bones["Tip"], 2 * FPS, 90)


def late(bones):
    key_turn(bones["Tip"], FPS // 2, 0)
    key_turn(bones["Tip"], FPS // 2 + FPS, 90)


def main():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    rig = armature(scene)
    for bone in rig.pose.bones:
        bone.rotation_mode = "QUATERNION"

    mesh, index = column_mesh()
    column = bpy.data.objects.new("Column", mesh)
    scene.collection.objects.link(column)
    column.parent = rig
    root_group = column.vertex_groups.new(name="Root")
    tip_group = column.vertex_groups.new(name="Tip")
    for (corner, h), v in index.items():
        z = HEIGHTS[h]
        if z < 1.0:
            root_group.add([v], 1.0, "REPLACE")
        elif z > 1.0:
            tip_group.add([v], 1.0, "REPLACE")
        else:
            root_group.add([v], 0.5, "REPLACE")
            tip_group.add([v], 0.5, "REPLACE")
    column.modifiers.new("Armature", "ARMATURE").object = rig

    plate = bpy.data.objects.new("Plate", plate_mesh())
    plate.location = (1.5, 0, 0)
    scene.collection.objects.link(plate)

    rig.animation_data_create()
    action(rig, "Bend", "LINEAR", bend)
    action(rig, "Hold", "CONSTANT", hold)
    action(rig, "Ease", "BEZIER", ease)
    action(rig, "Late", "LINEAR", late)

    bpy.ops.export_scene.gltf(filepath=output_path(), export_format="GLB", export_animations=True,
                              export_force_sampling=False, export_tangents=True)


main()
