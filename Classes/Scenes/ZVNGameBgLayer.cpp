/*
 * Creates the layer without adding any content to it.
 */
#include "Scenes/ZVNGameBgLayer.h"

ZVNGameBgLayer* ZVNGameBgLayer::create() { return eng::create<ZVNGameBgLayer>(); }
