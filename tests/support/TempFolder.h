// Tests make their temporary folders with the headless platform's TempFolder.
#pragma once

#include "platform/headless/TempFolder.h"

namespace testsupport {

using TempFolder = eng::TempFolder;

}  // namespace testsupport
