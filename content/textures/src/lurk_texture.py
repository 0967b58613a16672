"""Shared pieces of the texture scripts: tiling noise, normal maps and a PNG writer.

Every pattern is periodic over the image so the textures tile, and every random value comes
from an integer hash of its lattice position and a seed, so a script writes the same bytes on
every run and every machine (no random number generator whose stream could change).
"""

import os
import struct
import sys
import zlib

import numpy as np

TEXTURE_FOLDER = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def output_folder():
    """The folder a texture script writes to: its first argument, else content/textures."""
    return sys.argv[1] if len(sys.argv) > 1 else TEXTURE_FOLDER


def hash01(x, y, seed):
    """A value in [0, 1) for each integer lattice point (x, y); arrays broadcast."""
    with np.errstate(over="ignore"):  # the hash wraps modulo 2^32 on purpose
        h = (np.asarray(x, dtype=np.uint32) * np.uint32(0x8DA6B343)) ^ (
            np.asarray(y, dtype=np.uint32) * np.uint32(0xD8163841)) ^ np.uint32(seed * 0x9E3779B1 & 0xFFFFFFFF)
        h ^= h >> np.uint32(15)
        h *= np.uint32(0x2C1B3C6D)
        h ^= h >> np.uint32(12)
        h *= np.uint32(0x297A2D39)
        h ^= h >> np.uint32(15)
    return (h >> np.uint32(8)).astype(np.float64) / float(1 << 24)


def grid(size):
    """Pixel-centre coordinates in [0, 1): (u, v), each size x size, v down the image."""
    t = (np.arange(size) + 0.5) / size
    return np.meshgrid(t, t, indexing="xy")


def value_noise(size, cells, seed, cells_y=None):
    """Smooth noise in [0, 1) on a cells x cells_y lattice that wraps at the image's edges."""
    cells_y = cells_y or cells
    u, v = grid(size)
    x, y = u * cells, v * cells_y
    x0, y0 = np.floor(x).astype(np.int64), np.floor(y).astype(np.int64)
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def corner(dx, dy):
        return hash01((x0 + dx) % cells, (y0 + dy) % cells_y, seed)

    top = corner(0, 0) * (1 - sx) + corner(1, 0) * sx
    bottom = corner(0, 1) * (1 - sx) + corner(1, 1) * sx
    return top * (1 - sy) + bottom * sy


def fbm(size, cells, octaves, seed, gain=0.5, cells_y=None):
    """Octaves of value noise, each twice as fine, normalised to [0, 1)."""
    cells_y = cells_y or cells
    total, weight, amplitude = np.zeros((size, size)), 0.0, 1.0
    for octave in range(octaves):
        scale = 1 << octave
        total += amplitude * value_noise(size, cells * scale, seed + octave * 101, cells_y * scale)
        weight += amplitude
        amplitude *= gain
    return total / weight


def ridges(noise):
    """Thin bright lines where smooth noise crosses its middle: veins, cracks."""
    return 1.0 - np.abs(noise - 0.5) * 2.0


def mix(a, b, t):
    """Blends colours a and b (RGB triples or images) by t (scalar or image)."""
    t = np.asarray(t, dtype=np.float64)
    if t.ndim == 2:
        t = t[..., None]
    return np.asarray(a, dtype=np.float64) * (1 - t) + np.asarray(b, dtype=np.float64) * t


def normal_map(height, strength):
    """Tangent-space normals (+Y up in the image's rows, OpenGL convention) from a height field
    in [0, 1]; strength is the height's relief in pixels for a unit step."""
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5 * strength
    dy = (np.roll(height, 1, axis=0) - np.roll(height, -1, axis=0)) * 0.5 * strength
    n = np.stack([-dx, -dy, np.ones_like(height)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n * 0.5 + 0.5


def to_bytes(image):
    """An image of floats in [0, 1] as 8-bit channels."""
    return (np.clip(image, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def _filtered_rows(pixels):
    """Each row under the PNG filter that leaves the smallest sum of magnitudes."""
    rows = pixels.astype(np.int16).reshape(pixels.shape[0], -1)
    bpp = pixels.shape[2]
    up = np.vstack([np.zeros_like(rows[:1]), rows[:-1]])
    left = np.hstack([np.zeros_like(rows[:, :bpp]), rows[:, :-bpp]])
    up_left = np.hstack([np.zeros_like(up[:, :bpp]), up[:, :-bpp]])
    p = left + up - up_left
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - up_left)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, up_left))
    candidates = [rows, rows - left, rows - up, rows - (left + up) // 2, rows - paeth]
    encoded = [(c & 0xFF).astype(np.uint8) for c in candidates]
    cost = np.stack([np.abs(e.astype(np.int8).astype(np.int32)).sum(axis=1) for e in encoded])
    best = cost.argmin(axis=0)
    return b"".join(bytes([kind]) + encoded[kind][row].tobytes() for row, kind in enumerate(best))


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, image, colour=True):
    """Writes an RGB image of floats in [0, 1] as an 8-bit PNG. Colour is marked sRGB; data that
    is not colour (a normal map) is written with colour=False and carries no such mark."""
    pixels = to_bytes(image)
    height, width, _ = pixels.shape
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + (_chunk(b"sRGB", b"\x00") if colour else b"") + \
        _chunk(b"IDAT", zlib.compress(_filtered_rows(pixels), 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    print(f"{os.path.basename(path)}: {width}x{height}, {len(data) // 1024} KB")
