#include "Utils/ZVNFrameAnimation.h"

#include "engine/Sprite.h"

#include <cstdio>

std::vector<std::string> ZVNFrameAnimation::range(int from, int to)
{
    std::vector<std::string> numbers;
    const int stepBy = from <= to ? 1 : -1;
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
    const std::size_t slot = pattern.find("%s");
    if (slot == std::string::npos) return pattern;
    std::string name = pattern;
    name.replace(slot, 2, number);
    return name;
}

eng::Action* ZVNFrameAnimation::create(const std::string& pattern, const std::vector<std::string>& numbers,
                                       float delay)
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(numbers.size());
    for (const std::string& number : numbers) {
        const std::string name = frameName(pattern, number);
        // spriteFrameByName logs the missing name.
        if (eng::SpriteFrame* frame = cache.spriteFrameByName(name)) frames.push_back(frame);
    }
    eng::Animate* animate = nullptr;
    if (!frames.empty()) animate = eng::Animate::create(eng::Animation::create(frames, delay));
    const float duration = delay * static_cast<float>(numbers.size());
    if (animate && frames.size() == numbers.size()) return animate;
    eng::DelayTime* hold = eng::DelayTime::create(duration);
    if (!animate) return hold;
    return eng::Spawn::create({animate, hold});
}
