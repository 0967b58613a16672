"""Rough stone blocks in courses of running bond with recessed mortar."""

import os

import numpy as np

from lurk_texture import fbm, grid, hash01, mix, normal_map, output_folder, write_png

SIZE = 512
COURSES = 4       # rows of blocks across the tile
BLOCKS = 2        # blocks along a course; every other course is shifted by half a block
MORTAR = 5.0      # mortar half-width in pixels

u, v = grid(SIZE)
course = np.floor(v * COURSES).astype(np.int64)
across = v * COURSES - course
along = (u + 0.5 / BLOCKS * (course % 2) + 0.12 * (hash01(course, 0, 71) - 0.5)) % 1.0 * BLOCKS
block = np.floor(along).astype(np.int64)
along -= block
block_id = course * BLOCKS + block

edge = np.minimum(np.minimum(across, 1 - across) * SIZE / COURSES, np.minimum(along, 1 - along) * SIZE / BLOCKS)
rough = fbm(SIZE, 8, 6, seed=73)
chips = fbm(SIZE, 16, 3, seed=79)
face = np.clip((edge - MORTAR + (chips - 0.5) * 14) / 5.0, 0, 1)      # 0 in the mortar, 1 on the face
worn = np.clip(edge / 30.0, 0, 1)                                     # darker, rounded edges

tone = hash01(block_id, 1, 83)
stone = mix((0.50, 0.48, 0.44), (0.26, 0.25, 0.24), tone * 0.5 + (rough - 0.5) * 1.6 + 0.3)
stone = mix(stone * (0.75 + 0.25 * worn[..., None]), (0.58, 0.56, 0.52), np.clip(chips - 0.62, 0, 1) * 2)
stone = mix(stone, (0.38, 0.34, 0.28), hash01(block_id, 2, 89) * 0.4)   # some blocks browner
moss = np.clip((fbm(SIZE, 4, 4, seed=97) - 0.62) * 4, 0, 1) * (1 - face)
mortar = mix((0.30, 0.29, 0.26), (0.22, 0.24, 0.18), moss)
colour = mix(mortar, stone, face)

height = face * (0.6 + 0.4 * np.sqrt(worn)) + rough * 0.5 * face + chips * 0.15
folder = output_folder()
write_png(os.path.join(folder, "Stone.png"), colour)
write_png(os.path.join(folder, "StoneNormal.png"), normal_map(height, 4.0), colour=False)
