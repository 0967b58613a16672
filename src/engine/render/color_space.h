#pragma once
// Colours as content gives them are sRGB, as a level maker picks them on a screen; light adds up
// in linear values. This takes the one to the other (the sRGB curve, not a plain power); the
// mesh shader encodes its result back to sRGB.

#include "platform/math.h"

namespace lurk {

float linearFromSrgb(float value);
inline vec3 linearFromSrgb(const vec3& c) { return {linearFromSrgb(c.r), linearFromSrgb(c.g), linearFromSrgb(c.b)}; }
// Alpha is a share, not a colour: it stays as it is.
inline vec4 linearFromSrgb(const vec4& c) { return {linearFromSrgb(vec3(c)), c.a}; }

}  // namespace lurk
