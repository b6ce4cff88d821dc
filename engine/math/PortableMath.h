// sin, cos and atan2 computed from + - * / and sqrt alone (all correctly
// rounded by IEEE 754), so every build gives the same bits: the C libraries'
// sinf, cosf and atan2 differ in the last bit between glibc and the
// WebAssembly build's libc for a few inputs in every hundred, which a pile
// of bodies amplifies into a different game. Box2D is compiled with
// BoxMathRouting.h force-included, so its calls come here too.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

float tobrix_sinf(float x);
float tobrix_cosf(float x);
float tobrix_atan2f(float y, float x);
double tobrix_atan2(double y, double x);

#ifdef __cplusplus
}
#endif
