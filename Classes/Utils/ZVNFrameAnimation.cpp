/*
 * Turns a name pattern and a list of number texts into a timed action. The list helpers build the
 * numbers, frameName() makes each into a cache key, and create() looks the frames up and covers
 * gaps so that the timing holds.
 */
#include "Utils/ZVNFrameAnimation.h"

#include "engine/ActionComposites.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include <cstdio>
#include <map>

std::vector<std::string> ZVNFrameAnimation::range(int from, int to)
{
    std::vector<std::string> numbers;
    const int stepBy = from <= to ? 1 : -1;
    // The end test sits after the append, so from == to still yields one entry; range(3, 1) gives
    // 03, 02, 01.
    for (int n = from;; n += stepBy) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", n);
        numbers.emplace_back(text);
        if (n == to) break;
    }
    return numbers;
}

std::vector<std::string> ZVNFrameAnimation::repeat(int number, int count)
{
    std::vector<std::string> numbers;
    for (int i = 0; i < count; ++i) append(numbers, range(number, number));
    return numbers;
}

std::vector<std::string>& ZVNFrameAnimation::append(std::vector<std::string>& numbers,
                                                    const std::vector<std::string>& more)
{
    numbers.insert(numbers.end(), more.begin(), more.end());
    return numbers;
}

std::string ZVNFrameAnimation::frameName(const std::string& pattern, const std::string& number)
{
    // Only the first slot is filled, by plain text replacement; the pattern is never used as a
    // printf format.
    const std::size_t slot = pattern.find("%s");
    if (slot == std::string::npos) return pattern;
    std::string name = pattern;
    name.replace(slot, 2, number);
    return name;
}

eng::Action* ZVNFrameAnimation::create(const std::string& pattern, const std::vector<std::string>& numbers, float delay)
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    // One lookup per distinct name: a missing frame is logged once, however often it repeats.
    std::map<std::string, eng::SpriteFrame*> found;
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(numbers.size());
    std::size_t leadingMissing = 0;
    for (const std::string& number : numbers) {
        const std::string name = frameName(pattern, number);
        auto it = found.find(name);
        // A null result is stored too, which is what stops a second lookup of a missing name.
        if (it == found.end()) it = found.emplace(name, cache.spriteFrameByName(name)).first;  // logs a missing name
        eng::SpriteFrame* frame = it->second;
        // Every frame keeps its own time slot: a missing one holds the frame before it,
        // and missing ones at the start hold whatever the sprite showed.
        if (!frame && frames.empty()) {
            ++leadingMissing;
            continue;
        }
        // back() is valid here: a missing frame with nothing before it has already taken the
        // branch above.
        frames.push_back(frame ? frame : frames.back());
    }
    // With no frame at all, a plain wait keeps the full length; an empty list waits 0 seconds.
    if (frames.empty()) return eng::DelayTime::create(delay * static_cast<float>(numbers.size()));
    eng::Animate* animate = eng::Animate::create(eng::Animation::create(frames, delay));
    if (leadingMissing == 0) return animate;
    // Five numbers with the first two missing at 0.1 s each: wait 0.2 s, then animate three frames
    // for 0.3 s, 0.5 s in total.
    return eng::Sequence::create({eng::DelayTime::create(delay * static_cast<float>(leadingMissing)), animate});
}
