"""Pale, bloodless skin: a grey-white with blotches, faint blue veins and fine pores."""

import os

import numpy as np

from lurk_texture import fbm, mix, output_folder, ridges, write_png

SIZE = 256

blotches = fbm(SIZE, 4, 5, seed=171)
veins = np.clip((ridges(fbm(SIZE, 3, 4, seed=173)) - 0.95) * 20, 0, 1) * fbm(SIZE, 2, 3, seed=179)
pores = fbm(SIZE, 64, 2, seed=181)
bruises = np.clip((fbm(SIZE, 3, 4, seed=191) - 0.6) * 3, 0, 1)

colour = mix((0.80, 0.78, 0.73), (0.66, 0.64, 0.61), blotches * 0.8 + pores * 0.3)
colour = mix(colour, (0.55, 0.50, 0.55), bruises * 0.6)
colour = mix(colour, (0.50, 0.56, 0.64), veins * 0.4)
write_png(os.path.join(output_folder(), "Skin.png"), colour)
