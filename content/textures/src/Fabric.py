"""Coarse woven cloth (plain weave) in a faded neutral, with slubs and wear; light enough to
tint as blankets, mattresses and clothes."""

import os

import numpy as np

from lurk_texture import fbm, grid, mix, output_folder, value_noise, write_png

SIZE = 256
THREADS = 64      # threads each way across the tile

u, v = grid(SIZE)
x, y = u * THREADS, v * THREADS
warp_over = (np.floor(x) + np.floor(y)) % 2 == 0       # plain weave: over, under, over...
warp = np.sin(np.pi * (x % 1.0)) * (0.75 + 0.25 * np.sin(np.pi * (y % 1.0)))
weft = np.sin(np.pi * (y % 1.0)) * (0.75 + 0.25 * np.sin(np.pi * (x % 1.0)))
weave = np.where(warp_over, warp, weft)
slubs = np.where(warp_over, value_noise(SIZE, 2, 103, cells_y=64), value_noise(SIZE, 64, 107, cells_y=2))
wear = fbm(SIZE, 4, 4, seed=109)

colour = mix((0.30, 0.28, 0.25), (0.74, 0.71, 0.65), weave * (0.75 + 0.25 * slubs))
colour = mix(colour, (0.52, 0.48, 0.42), np.clip(wear - 0.5, 0, 1) * 0.8)
write_png(os.path.join(output_folder(), "Fabric.png"), colour)
