// The filter in front of Box2D's time of impact (TimeOfImpactFilter.cpp).
#pragma once

#include <box2d/b2_time_of_impact.h>

// Box2D's own query, built under this name.
void b2TimeOfImpactFull(b2TOIOutput* output, const b2TOIInput* input);

namespace tobrix_box2d {

// Whether b2TimeOfImpact answers `input` without the query: a point-like
// shape that provably stays apart from a shape that does not move.
bool provablyApart(const b2TOIInput& input);

}  // namespace tobrix_box2d
