#include "Scenes/ZVNGameBgLayer.h"

ZVNGameBgLayer* ZVNGameBgLayer::create()
{
    return eng::makeAutoreleased(new ZVNGameBgLayer, [](ZVNGameBgLayer* l) { return l->init(); });
}
