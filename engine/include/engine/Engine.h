// The engine's public headers in one include, and the reset used between tests.
//
// Threads: the engine is not thread-safe. Create, change and step every engine
// object on the main thread (the one that runs Director::mainLoop); the
// renderer's decode workers only run libpng on bytes read for them.
#pragma once

#include "engine/ActionComposites.h"
#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/BMFont.h"
#include "engine/Containers.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Geometry.h"
#include "engine/GeometryText.h"
#include "engine/Input.h"
#include "engine/InputEvent.h"
#include "engine/Json.h"
#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/ProgressTimer.h"
#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SilentAudio.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TransitionCrossFade.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

namespace eng {
// Returns every engine singleton to its start-up state (scenes dropped, caches
// emptied, file lookup and settings forgotten, pool drained, no log observer).
// The platform stays installed.
void resetEngine();
}  // namespace eng
