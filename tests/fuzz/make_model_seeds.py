#!/usr/bin/env python3
# Writes the model fuzzer's seeds that Blender's exporter does not make, each reaching parts of the
# loader the test rig (tests/scenes/model/content/models/TestRig.glb, copied beside them) leaves
# alone: node matrices, buffers and images in data URIs, 32-bit and byte indices, normalized
# integer texture coordinates and weights, matrices, a skin without inverse bind matrices, cubic
# spline translations and step scales.
#
#   python3 tests/fuzz/make_model_seeds.py tests/fuzz/corpus/model_fuzz

import base64
import json
import os
import shutil
import struct
import sys
import zlib


def png(width, height, rgb):
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Builder:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0"}, "buffers": [], "bufferViews": [], "accessors": []}

    def view(self, data):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)})
        self.bin += data
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, fmt, values, component, kind, normalized=False, **extra):
        rows = [v if isinstance(v, tuple) else (v,) for v in values]
        data = b"".join(struct.pack("<" + fmt * len(row), *row) for row in rows)
        a = {"bufferView": self.view(data), "componentType": component, "count": len(values), "type": kind}
        if normalized:
            a["normalized"] = True
        a.update(extra)
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def glb(self, path, data_uri=False):
        doc = dict(self.doc)
        if data_uri:
            doc["buffers"] = [{"byteLength": len(self.bin),
                               "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.bin)).decode()}]
            binary = b""
        else:
            doc["buffers"] = [{"byteLength": len(self.bin)}]
            binary = bytes(self.bin)
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        binary += b"\0" * (-len(binary) % 4)
        body = struct.pack("<II", len(text), 0x4E4F534A) + text
        if binary:
            body += struct.pack("<II", len(binary), 0x004E4942) + binary
        with open(path, "wb") as out:
            out.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125


def triangle(folder):
    b = Builder()
    pos = b.accessor("f", [(0, 0, 0), (1, 0, 0), (0, 1, 0)], FLOAT, "VEC3", min=[0, 0, 0], max=[1, 1, 0])
    uv = b.accessor("H", [(0, 0), (65535, 0), (0, 65535)], USHORT, "VEC2", normalized=True)
    idx = b.accessor("I", [0, 1, 2], UINT, "SCALAR")
    image = b.view(png(2, 2, (200, 40, 40)))
    b.doc.update({
        "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Triangle", "mesh": 0,
                   "matrix": [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0.5, 0, 2, 1]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": pos, "TEXCOORD_0": uv}, "indices": idx, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.4, 0.6, 0.5],
                                                "baseColorTexture": {"index": 0}}, "alphaMode": "BLEND"}],
        "textures": [{"source": 0}],
        "images": [{"bufferView": image, "mimeType": "image/png"}],
    })
    b.glb(os.path.join(folder, "Triangle.glb"))


def embedded(folder):
    b = Builder()
    pos = b.accessor("f", [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], FLOAT, "VEC3")
    idx = b.accessor("B", [0, 1, 2, 0, 2, 3], UBYTE, "SCALAR")
    b.doc.update({
        "nodes": [{"name": "Quad", "mesh": 0, "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 1, 1]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": pos}, "indices": idx, "material": 0}]}],
        "materials": [{"normalTexture": {"index": 0}, "emissiveFactor": [1, 0.5, 0], "doubleSided": True}],
        "textures": [{"source": 0}],
        "images": [{"uri": "data:image/png;base64," + base64.b64encode(png(1, 1, (128, 128, 255))).decode()}],
    })
    b.glb(os.path.join(folder, "Embedded.glb"), data_uri=True)


def swing(folder):
    b = Builder()
    pos = b.accessor("f", [(0, 0, 0), (0.2, 1, 0), (-0.2, 1, 0), (0, 2, 0)], FLOAT, "VEC3")
    joints = b.accessor("B", [(0, 0, 0, 0), (0, 1, 0, 0), (0, 1, 0, 0), (1, 0, 0, 0)], UBYTE, "VEC4")
    weights = b.accessor("B", [(255, 0, 0, 0), (128, 127, 0, 0), (128, 127, 0, 0), (255, 0, 0, 0)], UBYTE, "VEC4",
                         normalized=True)
    idx = b.accessor("H", [0, 1, 2, 1, 3, 2], USHORT, "SCALAR")
    times = b.accessor("f", [0.5, 1.0, 2.0], FLOAT, "SCALAR", min=[0.5], max=[2.0])
    # in-tangent, value, out-tangent for each key
    moves = b.accessor("f", [(0, 0, 0), (0, 0, 0), (1, 0, 0), (0, 0, 0), (0, 1, 0), (0, 0, 0),
                             (0, 0, 0), (1, 1, 0), (0, 0, 0)], FLOAT, "VEC3")
    sizes = b.accessor("f", [(1, 1, 1), (2, 2, 2), (1, 1, 1)], FLOAT, "VEC3")
    b.doc.update({
        "scenes": [{"nodes": [0, 3]}],
        "nodes": [{"name": "Base", "children": [1]}, {"name": "Arm", "translation": [0, 1, 0], "children": [2]},
                  {"name": ""}, {"name": "Body", "mesh": 0, "skin": 0}],
        "skins": [{"joints": [0, 1]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": pos, "JOINTS_0": joints, "WEIGHTS_0": weights},
                                    "indices": idx}]}],
        "animations": [{"name": "Swing", "channels": [
            {"sampler": 0, "target": {"node": 1, "path": "translation"}},
            {"sampler": 1, "target": {"node": 0, "path": "scale"}}],
            "samplers": [{"input": times, "output": moves, "interpolation": "CUBICSPLINE"},
                         {"input": times, "output": sizes, "interpolation": "STEP"}]}],
    })
    b.glb(os.path.join(folder, "Swing.glb"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "model_fuzz")
    os.makedirs(folder, exist_ok=True)
    triangle(folder)
    embedded(folder)
    swing(folder)
    rig = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "model", "content", "models",
                       "TestRig.glb")
    shutil.copyfile(rig, os.path.join(folder, "TestRig.glb"))


main()
