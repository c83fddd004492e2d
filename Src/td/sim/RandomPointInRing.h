#pragma once

#include "Core/Math/Point2.h"

// A point at a random angle around (cx, cy), at a random distance between radius b and radius a (either
// may be the larger). Draws two numbers from math::Random: the angle first, then the distance.
math::Point2 randomPointInRing(float cx, float cy, float a, float b);
