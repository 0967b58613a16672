"""Worn floorboards: eight rows of long planks with staggered ends, grain along each plank."""

import os

import numpy as np

from lurk_texture import fbm, grid, hash01, mix, normal_map, output_folder, value_noise, write_png

SIZE = 512
ROWS = 8          # planks across the tile
BOARDS = 1        # boards along each row; their ends are staggered row by row

u, v = grid(SIZE)
row = np.floor(v * ROWS).astype(np.int64)
across = v * ROWS - row                               # 0..1 across a plank
along = (u - hash01(row, 0, 11)) % 1.0 * BOARDS       # staggered board ends
board = np.floor(along).astype(np.int64)
along -= board
board_id = row * BOARDS + board

# Grain: rings cut lengthwise, bent by noise stretched along the plank.
streaks = fbm(SIZE, 2, 4, seed=3, cells_y=32)
rings = np.sin(2 * np.pi * (across * (4 + 5 * hash01(board_id, 1, 5)) + streaks * 5 + hash01(board_id, 2, 7)))
grain = (rings * 0.5 + 0.5) ** 4
fibre = value_noise(SIZE, 8, 21, cells_y=256)

light, dark = (0.40, 0.27, 0.16), (0.22, 0.14, 0.08)
colour = mix(light, dark, 0.35 * hash01(board_id, 3, 9) + 0.4 * grain + 0.2 * fibre)
wear = fbm(SIZE, 4, 4, seed=31)
colour = mix(colour, (0.30, 0.24, 0.18), np.clip(wear - 0.55, 0, 1) * 1.2)

# Gaps between planks and at their ends, slightly rounded edges.
edge = np.minimum(np.minimum(across, 1 - across) * SIZE / ROWS, np.minimum(along, 1 - along) * SIZE / BOARDS)
bevel = np.clip(edge / 3.0, 0, 1)
colour = mix((0.05, 0.03, 0.02), colour, np.clip(edge - 0.8, 0, 1)[..., None] * (0.6 + 0.4 * bevel[..., None]))

height = bevel * 0.8 + grain * 0.12 + fibre * 0.08
folder = output_folder()
write_png(os.path.join(folder, "WoodFloor.png"), colour)
write_png(os.path.join(folder, "WoodFloorNormal.png"), normal_map(height, 2.0), colour=False)
