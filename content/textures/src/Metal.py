"""Worn steel: brushed streaks, scratches in every direction and spots of rust."""

import os

import numpy as np

from lurk_texture import fbm, grid, hash01, mix, output_folder, value_noise, write_png

SIZE = 256
SCRATCHES = 90

u, v = grid(SIZE)
brushed = value_noise(SIZE, 4, 113, cells_y=128) * 0.6 + value_noise(SIZE, 2, 127, cells_y=64) * 0.4

# Each scratch is a short straight groove; distances are taken across the tile's wrap.
scratch = np.zeros((SIZE, SIZE))
for i in range(SCRATCHES):
    cx, cy, angle = hash01(i, 0, 131), hash01(i, 1, 131), hash01(i, 2, 131) * np.pi
    length, depth = 0.05 + 0.2 * hash01(i, 3, 131), 0.3 + 0.7 * hash01(i, 4, 131)
    dx = (u - cx + 0.5) % 1.0 - 0.5
    dy = (v - cy + 0.5) % 1.0 - 0.5
    along = dx * np.cos(angle) + dy * np.sin(angle)
    across = -dx * np.sin(angle) + dy * np.cos(angle)
    line = np.clip(1 - np.abs(across) * SIZE / 0.7, 0, 1) * (np.abs(along) < length / 2)
    scratch = np.maximum(scratch, line * depth)

rust = np.clip((fbm(SIZE, 4, 5, seed=137) - 0.6) * 4, 0, 1)
colour = mix((0.30, 0.31, 0.33), (0.52, 0.53, 0.55), brushed)
colour = mix(colour, (0.66, 0.67, 0.68), scratch * 0.45)
colour = mix(colour, (0.36, 0.20, 0.10), rust * (0.6 + 0.4 * fbm(SIZE, 32, 2, seed=139)))
write_png(os.path.join(output_folder(), "Metal.png"), colour)
