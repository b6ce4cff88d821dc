// The cat's states, as the drag and catch rules and the cat sprite read them.
#pragma once

enum CatState {
    kCatStateNone = 0,
    kCatStateSleep = 1,
    kCatStatePreAwake = 2,
    kCatStateAwake = 3,
};
