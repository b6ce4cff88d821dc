/*
 * Walks the world's body list once, feeds the raw bits of x, y and angle of each body into one
 * running hash, and prints that with the body count. Each step builds on the last, so a different
 * body order gives a different line.
 */
#include "Utils/WorldHash.h"

#include <box2d/box2d.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

class Fnv1a {
public:
    void add(float value)
    {
        std::uint32_t bits = 0;
        // Copies the bits unrounded, so 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the lowest byte first whatever the machine's byte order.
            hash_ = (hash_ ^ ((bits >> (8 * i)) & 0xffu)) * 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string worldHashLine(const b2World* world)
{
    if (!world) return "hash: no game";
    Fnv1a hash;
    int bodies = 0;
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext(), ++bodies) {
        hash.add(body->GetPosition().x);
        hash.add(body->GetPosition().y);
        hash.add(body->GetAngle());
    }
    char line[64];
    std::snprintf(line, sizeof line, "hash: %d bodies %016" PRIx64, bodies, hash.value());
    return line;
}
