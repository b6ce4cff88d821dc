// The host services of the Android library (the desktop build has its own factory).
#include "Platform/AndroidUtils.h"

OsUtils* OsUtils::sharedUtils()
{
    static AndroidUtils* utils = new AndroidUtils();  // lives until the process ends
    return utils;
}
