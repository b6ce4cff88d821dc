// The engine's public headers in one include, and the reset used between tests.
#pragma once

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Containers.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace eng {
// Returns every engine singleton to its start-up state (scenes dropped, caches
// emptied, pool drained). The platform stays installed.
void resetEngine();
}  // namespace eng
