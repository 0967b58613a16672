"""Checks the exported models and the textures against what the game expects of them.

  python3 content/models/src/check_models.py [MODEL_FOLDER [TEXTURE_FOLDER]]

Plain Python (json, struct): it runs without Blender on the committed files. It reads each
.glb's JSON and binary chunks and checks the node names, the skeleton's joints, the animations'
names and lengths, four normalised weights a vertex, triangle counts, sizes and the way a
character faces, the embedded images and the files' sizes. Exits 1 naming every problem.
"""

import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL_FOLDER = os.path.dirname(HERE)
TEXTURE_FOLDER = os.path.join(os.path.dirname(MODEL_FOLDER), "textures")

SKELETON = ["Hips", "Spine", "Chest", "Neck", "Head"] + [
    side + part for side in ("Left", "Right")
    for part in ("Shoulder", "UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot")]

CHARACTER_TRIANGLES = 6000
PROP_TRIANGLES = 2000
MODEL_BYTES = 1 << 20
ALL_MODEL_BYTES = 6 << 20
TEXTURE_BYTES = 512 << 10
TEXTURES = ["WoodFloor", "Plaster", "Stone", "Fabric", "Metal", "Wood", "Skin"]
NORMAL_MAPS = ["WoodFloor", "Plaster", "Stone"]

# size: (width x, height y, depth z) in metres, each (lowest, highest), of the model at rest.
# animations: name -> length in seconds (to within half a frame at 30 frames a second).
# strikes: a walk or run -> when the left and the right foot strike (reach furthest forward).
CHARACTERS = {
    "Stalker": dict(size=((0.4, 1.0), (1.9, 2.1), (0.3, 0.8)), animations={
        "Idle": 2.0, "LookAround": 4.0, "Walk": 1.0, "Run": 0.6, "Seize": 1.0, "Strike": 0.8,
        "BedKill": 2.5, "ChestKill": 2.5}, strikes={"Walk": (0.0, 0.5), "Run": (0.0, 0.3)}),
    "Zombie": dict(size=((0.4, 1.0), (1.55, 1.85), (0.25, 0.8)), animations={
        "Idle": 2.0, "Walk": 1.4, "Attack": 1.2, "Death": 1.6}, strikes={"Walk": (0.0, 0.7)}),
    "Soldier": dict(size=((0.45, 1.0), (1.7, 1.9), (0.25, 0.7)), animations={
        "Idle": 2.0, "Walk": 1.0, "Run": 0.6, "Aim": 0.5, "Fire": 0.3, "Death": 1.6},
        strikes={"Walk": (0.0, 0.5), "Run": (0.0, 0.3)}),
}
PROPS = {
    "Bed": dict(size=((1.9, 2.2), (0.8, 1.4), (0.9, 1.3))),
    "Chest": dict(size=((1.4, 1.8), (0.6, 0.85), (0.75, 1.0)), nodes=["Lid"]),
    "Door": dict(size=((1.15, 1.25), (2.15, 2.25), (0.04, 0.2))),
    "DoorFrame": dict(size=((1.3, 1.6), (2.2, 2.45), (0.1, 0.3))),
    "Table": dict(size=((1.2, 1.8), (0.7, 0.85), (0.7, 1.1))),
    "Shelf": dict(size=((0.6, 1.2), (1.4, 2.1), (0.25, 0.45))),
    "Padlock": dict(size=((0.04, 0.12), (0.08, 0.18), (0.015, 0.05)), nodes=["Shackle"]),
    "Key": dict(size=((0.004, 0.05), (0.015, 0.05), (0.05, 0.12))),
    "Crowbar": dict(size=((0.01, 0.12), (0.02, 0.15), (0.5, 0.8))),
    "PuzzleBlock": dict(size=((0.9, 1.1), (0.9, 1.1), (0.9, 1.1))),
    "Rifle": dict(size=((0.03, 0.1), (0.15, 0.35), (0.8, 1.2))),
    "Pistol": dict(size=((0.02, 0.05), (0.1, 0.2), (0.15, 0.25))),
    "Knife": dict(size=((0.01, 0.05), (0.01, 0.06), (0.2, 0.35))),
}

COMPONENTS = {5120: ("b", 127.0), 5121: ("B", 255.0), 5122: ("h", 32767.0), 5123: ("H", 65535.0),
              5125: ("I", None), 5126: ("f", None)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Glb:
    """A .glb's JSON and binary chunk, with readers for accessors and node transforms."""

    def __init__(self, path):
        data = open(path, "rb").read()
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2 or length != len(data):
            raise ValueError("not a glTF 2.0 binary file of its stated length")
        json_length, json_kind = struct.unpack_from("<II", data, 12)
        if json_kind != 0x4E4F534A:
            raise ValueError("the first chunk is not JSON")
        self.json = json.loads(data[20:20 + json_length])
        at = 20 + json_length
        bin_length, bin_kind = struct.unpack_from("<II", data, at)
        if bin_kind != 0x004E4942:
            raise ValueError("the second chunk is not the binary buffer")
        self.bin = data[at + 8:at + 8 + bin_length]
        self.parents = {c: i for i, n in enumerate(self.json["nodes"]) for c in n.get("children", [])}

    def view(self, index):
        view = self.json["bufferViews"][index]
        start = view.get("byteOffset", 0)
        return self.bin[start:start + view["byteLength"]], view.get("byteStride")

    def accessor(self, index):
        """The accessor's elements as tuples of numbers (normalised integers as 0..1)."""
        acc = self.json["accessors"][index]
        code, scale = COMPONENTS[acc["componentType"]]
        width, size = WIDTH[acc["type"]], struct.calcsize(code)
        data, stride = self.view(acc["bufferView"])
        stride = stride or width * size
        start = acc.get("byteOffset", 0)
        out = []
        for i in range(acc["count"]):
            values = struct.unpack_from("<" + code * width, data, start + i * stride)
            out.append(tuple(v / scale for v in values) if scale and acc.get("normalized") else values)
        return out

    def local_matrix(self, node):
        if "matrix" in node:
            m = node["matrix"]
            return [[m[c * 4 + r] for c in range(4)] for r in range(4)]
        x, y, z, w = node.get("rotation", (0, 0, 0, 1))
        sx, sy, sz = node.get("scale", (1, 1, 1))
        tx, ty, tz = node.get("translation", (0, 0, 0))
        r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
             [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
             [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
        return [[r[0][0] * sx, r[0][1] * sy, r[0][2] * sz, tx], [r[1][0] * sx, r[1][1] * sy, r[1][2] * sz, ty],
                [r[2][0] * sx, r[2][1] * sy, r[2][2] * sz, tz], [0, 0, 0, 1]]

    def world_matrix(self, index, pose=None):
        """The node's matrix in the model's space, at rest or with `pose` (node -> its animated
        translation/rotation/scale) in place of the rest values."""
        def local(i):
            node = self.json["nodes"][i]
            return self.local_matrix({**node, **pose[i]} if pose and i in pose else node)
        m = local(index)
        while index in self.parents:
            index = self.parents[index]
            m = multiply(local(index), m)
        return m

    def pose(self, animation, time):
        """Each animated node's values at `time`, interpolated linearly between samples."""
        out = {}
        for channel in animation["channels"]:
            sampler = animation["samplers"][channel["sampler"]]
            times = [t[0] for t in self.accessor(sampler["input"])]
            values = self.accessor(sampler["output"])
            k = max(0, min(len(times) - 2, next((i - 1 for i, t in enumerate(times) if t > time), len(times) - 2)))
            f = 0.0 if len(times) < 2 else max(0.0, min(1.0, (time - times[k]) / (times[k + 1] - times[k])))
            value = [a + (b - a) * f for a, b in zip(values[k], values[min(k + 1, len(values) - 1)])]
            if channel["target"]["path"] == "rotation":
                length = math.sqrt(sum(v * v for v in value))
                value = [v / length for v in value]
            out.setdefault(channel["target"]["node"], {})[channel["target"]["path"]] = value
        return out


def multiply(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def transform(m, p):
    return tuple(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3] for r in range(3))


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def check_model(name, path, expected, character):
    problems = []
    say = problems.append
    glb = Glb(path)
    doc = glb.json
    nodes = doc["nodes"]
    names = [n.get("name") for n in nodes]
    roots = doc["scenes"][doc.get("scene", 0)]["nodes"]
    if [names[r] for r in roots] != [name]:
        say(f"the scene's root nodes are {[names[r] for r in roots]}, not just [{name!r}]")
    for wanted in expected.get("nodes", []):
        if wanted not in names:
            say(f"no node named {wanted!r}")

    # Geometry: triangles, weights, the positions at rest in the model's space.
    triangles, points = 0, []
    for index, node in enumerate(nodes):
        if "mesh" not in node:
            continue
        world = glb.world_matrix(index)
        for primitive in doc["meshes"][node["mesh"]]["primitives"]:
            attributes = primitive["attributes"]
            if primitive.get("mode", 4) != 4:
                say(f"mesh {node['name']}: a primitive is not triangles")
            count = doc["accessors"][primitive["indices"]]["count"] if "indices" in primitive else \
                doc["accessors"][attributes["POSITION"]]["count"]
            triangles += count // 3
            points += [transform(world, p) for p in glb.accessor(attributes["POSITION"])]
            for attribute in ("NORMAL", "TEXCOORD_0"):
                if attribute not in attributes:
                    say(f"mesh {node['name']}: no {attribute}")
            if character:
                if "JOINTS_1" in attributes or "WEIGHTS_1" in attributes:
                    say(f"mesh {node['name']}: more than four weights a vertex")
                if "JOINTS_0" not in attributes:
                    say(f"mesh {node['name']}: not skinned")
                    continue
                joints = len(doc["skins"][node["skin"]]["joints"])
                for v, (js, ws) in enumerate(zip(glb.accessor(attributes["JOINTS_0"]),
                                                 glb.accessor(attributes["WEIGHTS_0"]))):
                    if abs(sum(ws) - 1.0) > 0.01 or min(ws) < 0:
                        say(f"mesh {node['name']}: vertex {v}'s weights {ws} do not sum to 1")
                        break
                    if any(j >= joints for j, w in zip(js, ws) if w > 0):
                        say(f"mesh {node['name']}: vertex {v} names a joint outside the skin")
                        break
    limit = CHARACTER_TRIANGLES if character else PROP_TRIANGLES
    if triangles > limit:
        say(f"{triangles} triangles, more than {limit}")
    lo = [min(p[k] for p in points) for k in range(3)]
    hi = [max(p[k] for p in points) for k in range(3)]
    for axis, (low, high) in zip("xyz", expected["size"]):
        extent = hi["xyz".index(axis)] - lo["xyz".index(axis)]
        if not low <= extent <= high:
            say(f"{axis} extent {extent:.3f} m is outside {low}..{high} m")

    if character:
        problems += check_character(glb, expected, lo, points)
    for image in doc.get("images", []):
        data, _ = glb.view(image["bufferView"])
        size = png_size(data)
        if image.get("mimeType") != "image/png" or size is None:
            say(f"image {image.get('name')}: not an embedded PNG")
        elif size[0] != size[1] or size[0] not in (256, 512):
            say(f"image {image.get('name')}: {size[0]}x{size[1]}, not 256 or 512 square")
    for material in doc.get("materials", []):
        texture = material.get("pbrMetallicRoughness", {}).get("baseColorTexture")
        if texture and texture["index"] >= len(doc.get("textures", [])):
            say(f"material {material['name']}: its texture is missing")
    return problems, triangles, len(doc.get("images", []))


def check_character(glb, expected, lo, points):
    problems = []
    say = problems.append
    doc = glb.json
    names = [n.get("name") for n in doc["nodes"]]
    if len(doc.get("skins", [])) != 1:
        say(f"{len(doc.get('skins', []))} skins, not one")
        return problems
    joints = doc["skins"][0]["joints"]
    joint_names = [names[j] for j in joints]
    if sorted(joint_names) != sorted(SKELETON):
        say(f"joints {sorted(set(joint_names) ^ set(SKELETON))} differ from the skeleton")
    if "Hips" not in names or glb.parents.get(names.index("Hips")) in joints:
        say("Hips is not the skeleton's root")
    if abs(lo[1]) > 0.03:
        say(f"the feet are at {lo[1]:.3f} m, not at the origin")
    # Front is +Z: the toes reach further forward than the heels reach back, the left is +X.
    feet = [p for p in points if p[1] < 0.06]
    if feet and max(p[2] for p in feet) < -min(p[2] for p in feet):
        say("the feet point towards -Z: the model faces backwards")
    for side, sign in (("LeftUpperArm", 1), ("RightUpperArm", -1)):
        if side in names and glb.world_matrix(names.index(side))[0][3] * sign <= 0:
            say(f"{side} is on the wrong side (the model's left is +X)")

    animations = {a["name"]: a for a in doc.get("animations", [])}
    if sorted(animations) != sorted(expected["animations"]):
        say(f"animations {sorted(animations)}, not {sorted(expected['animations'])}")
    for anim_name, length in expected["animations"].items():
        anim = animations.get(anim_name)
        if anim is None:
            continue
        starts = [doc["accessors"][s["input"]]["min"][0] for s in anim["samplers"]]
        ends = [doc["accessors"][s["input"]]["max"][0] for s in anim["samplers"]]
        if min(starts) < -1e-4 or max(starts) > 1e-4:
            say(f"animation {anim_name} does not start at 0 s")
        if abs(max(ends) - length) > 0.5 / 30:
            say(f"animation {anim_name} is {max(ends):.3f} s, not {length} s")
        targets = {names[c["target"]["node"]] for c in anim["channels"]}
        if targets - set(SKELETON):
            say(f"animation {anim_name} moves {sorted(targets - set(SKELETON))}, which are not joints")
        for sampler in anim["samplers"]:
            for value in glb.accessor(sampler["output"]):
                if not all(math.isfinite(v) for v in value):
                    say(f"animation {anim_name} has a value that is not a number")
                    break
    for anim_name, strikes in expected.get("strikes", {}).items():
        if anim_name in animations:
            problems += check_strikes(glb, animations[anim_name], expected["animations"][anim_name], strikes)
    return problems


def check_strikes(glb, animation, length, strikes):
    """A foot strikes when it reaches furthest forward (its ankle's greatest z); each foot must
    do so within two frames of its time in the table, and stay near the ground then."""
    names = [n.get("name") for n in glb.json["nodes"]]
    steps = round(length * 30)
    track = {side: [] for side in ("LeftFoot", "RightFoot")}
    for step in range(steps):
        pose = glb.pose(animation, step / 30)
        for side in track:
            m = glb.world_matrix(names.index(side), pose)
            track[side].append((m[2][3], m[1][3]))
    problems = []
    for side, expected in zip(("LeftFoot", "RightFoot"), strikes):
        forward = max(range(steps), key=lambda s: track[side][s][0])
        apart = min(abs(forward - round(expected * 30)), steps - abs(forward - round(expected * 30)))
        if apart > 2:
            problems.append(f"animation {animation['name']}: {side} strikes at {forward / 30:.2f} s, not {expected} s")
        if track[side][forward][1] > 0.2:
            problems.append(f"animation {animation['name']}: {side} is {track[side][forward][1]:.2f} m up as it strikes")
    return problems


def check_textures(folder):
    problems = []
    for name in TEXTURES + [n + "Normal" for n in NORMAL_MAPS]:
        path = os.path.join(folder, name + ".png")
        if not os.path.isfile(path):
            problems.append(f"textures/{name}.png is missing")
            continue
        data = open(path, "rb").read()
        size = png_size(data)
        if size is None or size[0] != size[1] or size[0] not in (256, 512):
            problems.append(f"textures/{name}.png: {size}, not a 256 or 512 square PNG")
        if len(data) > TEXTURE_BYTES:
            problems.append(f"textures/{name}.png: {len(data) // 1024} KB, more than {TEXTURE_BYTES // 1024} KB")
    return problems


def main():
    model_folder = sys.argv[1] if len(sys.argv) > 1 else MODEL_FOLDER
    texture_folder = sys.argv[2] if len(sys.argv) > 2 else TEXTURE_FOLDER
    failed = False
    total = 0
    for problem in check_textures(texture_folder):
        print(f"FAIL {problem}")
        failed = True
    for name, expected in list(CHARACTERS.items()) + list(PROPS.items()):
        path = os.path.join(model_folder, name + ".glb")
        if not os.path.isfile(path):
            print(f"FAIL {name}.glb is missing")
            failed = True
            continue
        size = os.path.getsize(path)
        total += size
        try:
            problems, triangles, images = check_model(name, path, expected, name in CHARACTERS)
        except (ValueError, KeyError, IndexError, struct.error) as error:
            problems, triangles, images = [f"cannot be read: {error!r}"], 0, 0
        if size > MODEL_BYTES:
            problems.append(f"{size // 1024} KB, more than {MODEL_BYTES // 1024} KB")
        for problem in problems:
            print(f"FAIL {name}.glb: {problem}")
        failed |= bool(problems)
        print(f"{'ok  ' if not problems else 'BAD '} {name}.glb: {triangles} triangles, {images} images, {size // 1024} KB")
    if total > ALL_MODEL_BYTES:
        print(f"FAIL the models take {total // 1024} KB, more than {ALL_MODEL_BYTES // 1024} KB")
        failed = True
    print(f"models: {total // 1024} KB in all")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
