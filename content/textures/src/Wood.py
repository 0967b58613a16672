"""Dark varnished furniture wood: long grain with a little figure, no planks (a prop's faces
are cut from it)."""

import os

import numpy as np

from lurk_texture import fbm, grid, mix, output_folder, value_noise, write_png

SIZE = 256

u, v = grid(SIZE)
streaks = fbm(SIZE, 1, 4, seed=151, cells_y=16)
rings = np.sin(2 * np.pi * (v * 12 + streaks * 4))
grain = (rings * 0.5 + 0.5) ** 3
pores = value_noise(SIZE, 8, 157, cells_y=128)
figure = fbm(SIZE, 2, 3, seed=163)

colour = mix((0.42, 0.27, 0.15), (0.20, 0.11, 0.06), 0.45 * grain + 0.25 * pores + 0.3 * figure)
write_png(os.path.join(output_folder(), "Wood.png"), colour)
