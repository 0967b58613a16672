"""Old plaster: an uneven off-white coat, damp stains, grime and a few hairline cracks."""

import os

import numpy as np

from lurk_texture import fbm, mix, normal_map, output_folder, ridges, write_png

SIZE = 512

lumps = fbm(SIZE, 4, 6, seed=41)
grit = fbm(SIZE, 64, 2, seed=43)
stains = np.clip((fbm(SIZE, 3, 5, seed=47) - 0.5) * 3.0, 0, 1)
grime = fbm(SIZE, 8, 4, seed=53)
crack_lines = ridges(fbm(SIZE, 3, 4, seed=59, gain=0.4))
cracks = np.clip((crack_lines - 0.985) * 70, 0, 1) * np.clip((fbm(SIZE, 2, 3, seed=61) - 0.5) * 6, 0, 1)

colour = mix((0.74, 0.71, 0.64), (0.62, 0.59, 0.53), lumps * 0.8 + grit * 0.4)
colour = mix(colour, (0.42, 0.36, 0.27), stains * 0.55)                 # yellowed damp patches
colour = mix(colour, (0.30, 0.28, 0.25), np.clip(grime - 0.55, 0, 1) * 1.5)
colour = mix(colour, (0.25, 0.23, 0.20), cracks * 0.7)

height = lumps * 0.7 + grit * 0.3 - cracks * 0.4
folder = output_folder()
write_png(os.path.join(folder, "Plaster.png"), colour)
write_png(os.path.join(folder, "PlasterNormal.png"), normal_map(height, 6.0), colour=False)
