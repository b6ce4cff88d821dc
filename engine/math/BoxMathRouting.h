// Force-included (-include) into every file that sees Box2D's headers: its
// sinf, cosf and atan2f become the portable ones (PortableMath.h). The C
// library's headers come first, so their own declarations keep their names.
#pragma once

#include <math.h>
#ifdef __cplusplus
#include <cmath>
#endif

#include "PortableMath.h"

#define sinf tobrix_sinf
#define cosf tobrix_cosf
#define atan2f tobrix_atan2f
