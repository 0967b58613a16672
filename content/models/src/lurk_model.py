"""Shared helpers of the model scripts (Blender 3.4, run headless).

A script builds its model from primitives (bevelled boxes, cylinders, spheres and lofted tubes),
gives them materials whose colour comes from the committed textures, and for a character builds
an armature from a joint table, weights every vertex to at most four nearby joints and keys its
actions. Everything is made by code: the same script writes the same file.

Blender's axes are used throughout: metres, +Z up, the model's front towards -Y and its left
towards +X. The exporter turns that into glTF's +Y up with the front towards +Z.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

SOURCE_FOLDER = os.path.dirname(os.path.abspath(__file__))
MODEL_FOLDER = os.path.dirname(SOURCE_FOLDER)
TEXTURE_FOLDER = os.path.join(os.path.dirname(MODEL_FOLDER), "textures")
FPS = 30
MAX_INFLUENCES = 4


def begin(name):
    """Starts from an empty scene; returns where to write the model (the path after `--`,
    else content/models/<name>.glb)."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps, scene.render.fps_base = FPS, 1.0
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return os.path.abspath(args[0]) if args else os.path.join(MODEL_FOLDER, name + ".glb")


# ----------------------------------------------------------------------------------- materials

def srgb_to_linear(colour):
    """Blender's colour sockets (and glTF's colour factors) are linear; colours here are written
    as they look, in sRGB."""
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in colour)


def material(name, texture=None, colour=(1.0, 1.0, 1.0), roughness=0.8, metallic=0.0, emission=None, tile=0.5,
             double_sided=False):
    """A material whose base colour is `texture` (a content/textures name) times `colour` (sRGB),
    or `colour` alone. `tile` is the size in metres one repeat of the texture covers on a part;
    `emission` an sRGB colour the surface gives off by itself. Only the outsides of closed shapes
    are drawn unless `double_sided` (for an open sheet seen from both sides)."""
    existing = bpy.data.materials.get(name)
    if existing:
        return existing
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = not double_sided
    mat["tile"] = tile
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    shader = nodes["Principled BSDF"]
    shader.inputs["Roughness"].default_value = roughness
    shader.inputs["Metallic"].default_value = metallic
    base = shader.inputs["Base Color"]
    tint = (*srgb_to_linear(colour), 1.0)
    if texture:
        image = nodes.new("ShaderNodeTexImage")
        image.image = texture_image(texture)
        if tint[:3] == (1.0, 1.0, 1.0):
            links.new(image.outputs["Color"], base)
        else:
            # The exporter reads a multiply by a constant as the base colour factor.
            multiply = nodes.new("ShaderNodeMix")
            multiply.data_type, multiply.blend_type = "RGBA", "MULTIPLY"
            multiply.inputs["Factor"].default_value = 1.0
            links.new(image.outputs["Color"], multiply.inputs[6])
            multiply.inputs[7].default_value = tint
            links.new(multiply.outputs[2], base)
    else:
        base.default_value = tint
    if emission:
        shader.inputs["Emission"].default_value = (*srgb_to_linear(emission), 1.0)
        shader.inputs["Emission Strength"].default_value = 1.0
    return mat


def wood(name="Wood", colour=(1.0, 1.0, 1.0)):
    """Dark varnished wood; `colour` tints it (sRGB)."""
    return material(name, texture="Wood", colour=colour, roughness=0.65, tile=0.6)


def metal(name="Metal", colour=(1.0, 1.0, 1.0), roughness=0.45):
    """Worn steel; a darker `colour` gives gun metal or old iron."""
    return material(name, texture="Metal", colour=colour, roughness=roughness, metallic=0.8, tile=0.25)


def cloth(name, colour):
    """Woven cloth dyed `colour` (sRGB)."""
    return material(name, texture="Fabric", colour=colour, roughness=0.95, tile=0.35)


def texture_image(name):
    """The committed PNG, loaded as it is so the exporter embeds the file's own bytes."""
    path = os.path.join(TEXTURE_FOLDER, name + ".png")
    if not os.path.isfile(path):
        raise SystemExit(f"texture {name}: {path} is missing (run the texture scripts first)")
    return bpy.data.images.load(path, check_existing=True)


# -------------------------------------------------------------------------------------- meshes

class Joint:
    def __init__(self, name, parent, head, tail):
        self.name, self.parent = name, parent
        self.head, self.tail = Vector(head), Vector(tail)

    def distance(self, point):
        """Distance from a point to the bone's segment."""
        axis = self.tail - self.head
        t = max(0.0, min(1.0, (point - self.head).dot(axis) / axis.length_squared))
        return (self.head + axis * t - point).length


def joint_weights(point, joints):
    """Weights of the joints nearest `point` (inverse distance to the fourth power, so a vertex
    follows its own bone and blends only near a joint), at most four, summing to one."""
    scored = sorted(((1.0 / (joint.distance(point) + 0.01) ** 4, index) for index, joint in joints), reverse=True)
    kept = scored[:MAX_INFLUENCES]
    total = sum(w for w, _ in kept)
    kept = [(w / total, index) for w, index in kept if w / total >= 0.02]
    total = sum(w for w, _ in kept)
    return [(index, w / total) for w, index in kept]


def _matrix(at, rotate):
    return Matrix.LocRotScale(Vector(at), Euler([math.radians(a) for a in rotate]), None)


class MeshBuilder:
    """Collects the parts of one mesh: each part has its own material and, on a skinned mesh,
    the joints it may be weighted to."""

    def __init__(self, joints=None):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.joints = joints or []
        self.deform = self.bm.verts.layers.deform.verify() if joints else None
        self.materials = []

    # Each primitive is made at the origin, bevelled and given UVs there, then placed.

    def box(self, size, at=(0, 0, 0), rotate=(0, 0, 0), material=None, bevel=0.0, segments=1, bones=None):
        def make(bm):
            verts = bmesh.ops.create_cube(bm, size=1.0)["verts"]
            bmesh.ops.scale(bm, vec=Vector(size), verts=verts)
        self._part(make, at, rotate, material, bevel, segments, bones)

    def cylinder(self, radius, depth, at=(0, 0, 0), rotate=(0, 0, 0), material=None, radius2=None, sides=12,
                 bevel=0.0, segments=1, bones=None):
        """A cylinder (or a cone, with radius2) along its local Z."""
        def make(bm):
            bmesh.ops.create_cone(bm, cap_ends=True, segments=sides, radius1=radius,
                                  radius2=radius if radius2 is None else radius2, depth=depth)
        self._part(make, at, rotate, material, bevel, segments, bones)

    def sphere(self, radius, at=(0, 0, 0), rotate=(0, 0, 0), material=None, scale=(1, 1, 1), rings=8, sides=12,
               bones=None, shape=None, above=None):
        """An ellipsoid, its UVs wrapped round it from the front (seam at the back, -Y is the
        front). shape(direction, point) may move each point (direction is its unit vector from
        the centre) to sculpt it; `above` keeps only the part above that height on the unit
        sphere (a dome, open below)."""
        def make(bm):
            verts = bmesh.ops.create_uvsphere(bm, u_segments=sides, v_segments=rings, radius=1.0)["verts"]
            if above is not None:
                cut = [v for v in verts if v.co.z < above - 1e-6]
                bmesh.ops.delete(bm, geom=cut, context="VERTS")
                verts = [v for v in verts if v.is_valid]
            directions = {}
            for v in verts:
                direction = v.co.normalized()
                directions[v] = direction
                point = Vector([direction[k] * radius * scale[k] for k in range(3)])
                v.co = shape(direction, point) if shape else point
            tile = self._tile(material)
            girth = math.pi * radius * (scale[0] + scale[1]) / tile
            height = math.pi * radius * scale[2] / tile
            uvs = []
            for face in dict.fromkeys(f for v in verts for f in v.link_faces):
                us = [math.atan2(directions[v].x, -directions[v].y) / (2 * math.pi) for v in face.verts]
                if max(us) - min(us) > 0.5:   # a face across the seam takes its u from one side
                    us = [u + 1.0 if u < 0 else u for u in us]
                vs = [(0.5 + math.asin(max(-1.0, min(1.0, directions[v].z))) / math.pi) * height for v in face.verts]
                uvs.append((face, [(u * girth, v) for u, v in zip(us, vs)]))
            return uvs
        self._part(make, at, rotate, material, 0.0, 1, bones)

    def torus(self, radius, thickness, at=(0, 0, 0), rotate=(0, 0, 0), material=None, sides=16, around=6,
              arc=360.0, bones=None):
        """A ring (or an arc of one, open at its ends) about its local Z."""
        closed = arc >= 360.0
        count = sides if closed else sides + 1
        rings = []
        for i in range(count):
            a = math.radians(arc) * i / sides
            centre = Vector((math.cos(a) * radius, math.sin(a) * radius, 0))
            rings.append((centre, thickness, thickness))
        self.loft(rings, material, sides=around, at=at, rotate=rotate, closed=closed, bones=bones, up=(0, 0, 1))

    def loft(self, rings, material=None, sides=10, at=(0, 0, 0), rotate=(0, 0, 0), closed=False, caps=True,
             bones=None, up=(0, -1, 0)):
        """A tube through rings (centre, radius across, radius along `up`), each ring square to
        the path; for limbs and bodies. Its UVs wrap around it and run along it."""
        def make(bm):
            centres = [Vector(c) for c, _, _ in rings]
            count = len(rings)
            rows = []
            for i, (_, across, along) in enumerate(rings):
                centre = centres[i]
                ahead = centres[(i + 1) % count] if (closed or i + 1 < count) else centre
                behind = centres[(i - 1) % count] if (closed or i > 0) else centre
                tangent = (ahead - behind).normalized()
                side = Vector(up).cross(tangent)
                if side.length < 1e-6:
                    side = Vector((1, 0, 0)).cross(tangent)
                side.normalize()
                normal = tangent.cross(side)
                rows.append([bm.verts.new(centre + side * (math.cos(a) * across) + normal * (math.sin(a) * along))
                             for a in (2 * math.pi * j / sides for j in range(sides))])
            tile = self._tile(material)
            girth = sum(2 * math.pi * math.sqrt((a * a + b * b) / 2) for _, a, b in rings) / count / tile
            distance = [0.0]
            for i in range(1, count + (1 if closed else 0)):
                distance.append(distance[-1] + (centres[i % count] - centres[i - 1]).length / tile)
            uvs = []
            for i in range(count if closed else count - 1):
                a, b = rows[i], rows[(i + 1) % count]
                for j in range(sides):
                    k = (j + 1) % sides
                    face = bm.faces.new((a[j], a[k], b[k], b[j]))
                    u0, u1 = girth * j / sides, girth * (j + 1) / sides
                    v0, v1 = distance[i], distance[i + 1]
                    uvs.append((face, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)]))
            if caps and not closed:
                disc = [(0.5 + 0.5 * math.cos(2 * math.pi * j / sides), 0.5 + 0.5 * math.sin(2 * math.pi * j / sides))
                        for j in range(sides)]
                for row, order in ((rows[0], -1), (rows[-1], 1)):
                    uvs.append((bm.faces.new(row[::order]), disc[::order]))
            return uvs
        self._part(make, at, rotate, material, 0.0, 1, bones)

    def _part(self, make, at, rotate, material, bevel, segments, bones):
        """Adds what `make` builds; `make` may return its own UVs as (face, [uv per loop])."""
        if material is None:
            raise ValueError("every part has a material")
        bm = self.bm
        old_faces, old_verts = set(bm.faces), set(bm.verts)
        own_uvs = make(bm)
        verts = [v for v in bm.verts if v not in old_verts]
        if bevel > 0:
            # The edges in a fixed order (not a set's), so each run bevels alike.
            edges = list(dict.fromkeys(e for v in verts for e in v.link_edges))
            bmesh.ops.bevel(bm, geom=edges, offset=bevel, segments=segments, affect="EDGES", clamp_overlap=True,
                            profile=0.5)
            verts = [v for v in bm.verts if v not in old_verts]
        faces = [f for f in bm.faces if f not in old_faces]
        bmesh.ops.recalc_face_normals(bm, faces=faces)
        if own_uvs:
            for face, uvs in own_uvs:
                for loop, uv in zip(face.loops, uvs):
                    loop[self.uv].uv = uv
        else:
            self._box_uvs(faces, verts, self._tile(material))
        if material not in self.materials:
            self.materials.append(material)
        for face in faces:
            face.material_index = self.materials.index(material)
            face.smooth = True
        bmesh.ops.transform(bm, matrix=_matrix(at, rotate), verts=verts)
        if self.deform is not None:
            self._weigh(verts, bones)

    @staticmethod
    def _tile(material):
        return float(material.get("tile", 0.5))

    def _box_uvs(self, faces, verts, tile):
        """Each face takes the texture flat from the side it faces most, its u along the part's
        longer side (so wood grain runs along a board)."""
        lo = Vector([min(v.co[k] for v in verts) for k in range(3)])
        hi = Vector([max(v.co[k] for v in verts) for k in range(3)])
        extent = hi - lo
        for face in faces:
            n = face.normal
            axis = max(range(3), key=lambda k: abs(n[k]))
            a, b = [k for k in range(3) if k != axis]
            if extent[b] > extent[a]:
                a, b = b, a
            for loop in face.loops:
                loop[self.uv].uv = ((loop.vert.co[a] - lo[a]) / tile, (loop.vert.co[b] - lo[b]) / tile)

    def _weigh(self, verts, bones):
        if bones is None:
            raise ValueError("a part of a skinned mesh names the joints it moves with")
        names = [bones] if isinstance(bones, str) else bones
        candidates = [(i, j) for i, j in enumerate(self.joints) if j.name in names]
        if len(candidates) != len(names):
            raise ValueError(f"unknown joint among {names}")
        for v in verts:
            for index, weight in joint_weights(v.co, candidates):
                v[self.deform][index] = weight

    def _in_fixed_order(self):
        """A copy of the mesh with its faces sorted by their corners, each face starting at its
        lowest corner. Bevelling leaves faces in an order that changes from run to run; this
        keeps the exported file the same to the byte."""
        old = self.bm
        new = bmesh.new()
        uv = new.loops.layers.uv.new("UVMap")
        deform = new.verts.layers.deform.verify() if self.deform is not None else None
        old.verts.index_update()
        verts = []
        for v in old.verts:
            copy = new.verts.new(v.co)
            if deform is not None:
                for group, weight in v[self.deform].items():
                    copy[deform][group] = weight
            verts.append(copy)
        faces = []
        for face in old.faces:
            loops = list(face.loops)
            first = min(range(len(loops)), key=lambda i: loops[i].vert.index)
            loops = loops[first:] + loops[:first]
            faces.append((tuple(loop.vert.index for loop in loops), face, loops))
        for corners, face, loops in sorted(faces, key=lambda f: f[0]):
            copy = new.faces.new([verts[i] for i in corners])
            copy.material_index, copy.smooth = face.material_index, face.smooth
            for target, source in zip(copy.loops, loops):
                target[uv].uv = source[self.uv].uv
        old.free()
        new.normal_update()
        return new

    def finish(self, name, parent=None, origin=(0, 0, 0), crease=40.0):
        """The mesh as an object named `name`, its origin at `origin` (given in the builder's
        coordinates), linked to the scene under `parent`. Edges sharper than `crease` degrees
        stay sharp (a box's sides); with crease=None all of it is shaded smooth (a body)."""
        bmesh.ops.translate(self.bm, vec=-Vector(origin), verts=self.bm.verts)
        bm = self._in_fixed_order()
        mesh = bpy.data.meshes.new(name)
        bm.to_mesh(mesh)
        bm.free()
        if crease is not None:
            mesh.use_auto_smooth = True
            mesh.auto_smooth_angle = math.radians(crease)
        for mat in self.materials:
            mesh.materials.append(mat)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for joint in self.joints:
            obj.vertex_groups.new(name=joint.name)
        # Parents here only ever move, never turn or scale, so a child's place is its offset.
        obj.parent = parent
        obj.location = Vector(origin) - world_position(parent)
        return obj


def world_position(obj):
    position = Vector()
    while obj is not None:
        position += obj.location
        obj = obj.parent
    return position


# ------------------------------------------------------------------------------------ skeleton

def armature(name, joints):
    """An armature object whose bones are the joints (roll 0, not connected, so each bone's head
    is exactly where the table puts it)."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for joint in joints:
        bone = data.edit_bones.new(joint.name)
        bone.head, bone.tail, bone.roll = joint.head, joint.tail, 0.0
        if joint.parent:
            bone.parent = data.edit_bones[joint.parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def skin(mesh_obj, rig):
    """Binds a mesh built with the rig's joints to it; its weights are already limited to four a
    vertex and normalised, and this checks so once more."""
    mesh_obj.parent = rig
    modifier = mesh_obj.modifiers.new("Skeleton", "ARMATURE")
    modifier.object = rig
    for vertex in mesh_obj.data.vertices:
        weights = [g.weight for g in vertex.groups if g.weight > 0]
        if not weights or len(weights) > MAX_INFLUENCES or abs(sum(weights) - 1.0) > 1e-3:
            raise ValueError(f"{mesh_obj.name}: vertex {vertex.index} has weights {weights}")


# ------------------------------------------------------------------------------------- actions

def _rotation(degrees):
    return Euler([math.radians(a) for a in degrees], "XYZ").to_quaternion()


def pose_quaternion(rig, bone, degrees):
    """The pose rotation that turns `bone` about its head by Euler `degrees` given in the
    armature's axes (X: pitch, +X tips an upright bone forward; Y: roll, +Y leans it to the
    model's left; Z: yaw, +Z turns it to the left), on top of its parent's pose."""
    rest = rig.data.bones[bone].matrix_local.to_quaternion()
    return rest.inverted() @ _rotation(degrees) @ rest


def action(rig, name, length, keys, loop=False, root="Hips"):
    """Keys an action of `length` seconds. `keys` is a list of (time in seconds, pose), a pose a
    dict of joint name -> Euler degrees in armature axes (see pose_quaternion), and optionally
    "offset" -> the root joint's move in metres. Every key sets every joint (absent ones rest),
    so each key is a whole pose. A looping action repeats its first pose at its end."""
    if rig.animation_data is None:
        rig.animation_data_create()
    act = bpy.data.actions.new(name)
    rig.animation_data.action = act
    keys = sorted(keys, key=lambda k: k[0])
    if loop:
        keys = [k for k in keys if k[0] < length - 1e-6] + [(length, keys[0][1])]
    previous = {}
    rest_root = rig.data.bones[root].matrix_local.to_quaternion()
    for time, pose in keys:
        frame = time * FPS
        for bone in rig.pose.bones:
            q = pose_quaternion(rig, bone.name, pose.get(bone.name, (0, 0, 0)))
            if bone.name in previous:
                q.make_compatible(previous[bone.name])
            previous[bone.name] = q
            bone.rotation_mode = "QUATERNION"
            bone.rotation_quaternion = q
            bone.keyframe_insert("rotation_quaternion", frame=frame, group=bone.name)
            if bone.name == root:
                bone.location = rest_root.inverted() @ Vector(pose.get("offset", (0, 0, 0)))
                bone.keyframe_insert("location", frame=frame, group=bone.name)
    if loop:
        for curve in act.fcurves:
            curve.modifiers.new("CYCLES")  # lets the automatic handles run smoothly through the seam
    for curve in act.fcurves:
        curve.update()
    act.use_frame_range = True
    act.frame_start, act.frame_end = 0, length * FPS
    act.use_cyclic = loop
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    rig.animation_data.action = None
    return act


def blend(*poses):
    """Poses added together, joint by joint (for layering a breath on a stance)."""
    out = {}
    for pose in poses:
        for bone, value in pose.items():
            base = out.get(bone, (0, 0, 0))
            out[bone] = tuple(a + b for a, b in zip(base, value))
    return out


# -------------------------------------------------------------------------------------- export

def export(path):
    """Writes the scene as a binary glTF: each action its own animation under its own name, each
    joint's rotation (and the root's move) sampled at every frame with linear steps, so the game
    plays what Blender evaluated; channels no action keys (scale, the other joints' moves) are
    left out, and a keyed channel that stays still keeps only its two ends. Images are embedded
    as their PNG files."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.context.scene.frame_set(0)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True,
        export_texcoords=True, export_normals=True, export_tangents=False, export_colors=False,
        export_materials="EXPORT", export_image_format="AUTO", export_cameras=False, export_lights=False,
        export_extras=False, export_skins=True, export_all_influences=False, export_def_bones=True,
        export_animations=True, export_frame_range=False, export_force_sampling=True, export_frame_step=1,
        export_nla_strips=True, export_anim_single_armature=True, export_reset_pose_bones=True,
        export_optimize_animation_size=True, export_current_frame=False, export_morph=False,
        check_existing=False)
    print(f"{os.path.basename(path)}: {os.path.getsize(path) // 1024} KB")
