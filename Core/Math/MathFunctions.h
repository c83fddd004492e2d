#pragma once

namespace math {

// Thin wrappers of the C math functions; the float versions compute in float.
float Atan2(float y, float x);
float Ceil(float value);
float Cos(float radians);
double Cos(double radians);
float Sin(float radians);
double Sin(double radians);
float Abs(float value);
float Floor(float value);
double Floor(double value);
double Log10(double value);
double Pow(double base, double exponent);
float Sqrt(float value);

bool IsNearZero(float value, float epsilon);

// Moves value by step towards target; true once it is there (a last step shorter than step lands exactly).
bool Approach(float& value, float step, float target);

}  // namespace math
