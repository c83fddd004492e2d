/*
 * Forwards to the C++ math library and adds two helpers, a tolerance test around zero and a
 * stepwise approach to a target.
 */
#include "Core/Math/MathFunctions.h"

#include <cmath>

namespace math {

float Atan2(float y, float x) {
    return std::atan2(y, x);
}

float Ceil(float value) {
    return std::ceil(value);
}

float Cos(float radians) {
    return std::cos(radians);
}

double Cos(double radians) {
    return std::cos(radians);
}

float Sin(float radians) {
    return std::sin(radians);
}

double Sin(double radians) {
    return std::sin(radians);
}

float Abs(float value) {
    return std::fabs(value);
}

float Floor(float value) {
    return std::floor(value);
}

double Floor(double value) {
    return std::floor(value);
}

double Log10(double value) {
    return std::log10(value);
}

double Pow(double base, double exponent) {
    return std::pow(base, exponent);
}

float Sqrt(float value) {
    return std::sqrt(value);
}

bool IsNearZero(float value, float epsilon) {
    return std::fabs(value) <= epsilon;
}

// Expects a positive step. From 0 to 1 by 0.4 the value goes 0.4, 0.8, 1. A distance of exactly
// one step lands but returns false; the next call returns true.
bool Approach(float& value, float step, float target) {
    if (value == target) {
        return true;
    }
    if (std::fabs(value - target) < step) {
        value = target;
        return true;
    }
    value += value < target ? step : -step;
    return false;
}

}  // namespace math
