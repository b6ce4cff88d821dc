// The Android platform class as a translation unit compiled with the platform
// library's own definition (TOBRIX_HAVE_ARC4RANDOM) sees it; the tests, like
// the JNI entry points, are compiled without it.
#include "platform/android/AndroidPlatform.h"

#include <cstddef>

namespace layout_probe {

std::size_t androidPlatformSizeWithArc4random() { return sizeof(eng::AndroidPlatform); }

}  // namespace layout_probe
