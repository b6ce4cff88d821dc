// What a frame draws, as textured triangles in draw order.
//
// Nodes emit quads into a DrawList while the director visits the running
// scene. Consecutive quads that share a texture and blend mode are merged into
// one command, so the number of commands is the number of draw calls a
// renderer needs. Textures use premultiplied alpha.
#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng {

class Texture;

struct Vertex {
    float x, y;               // design pixels
    float u, v;               // texture coordinates 0..1
    std::uint8_t r, g, b, a;  // tint and opacity, not premultiplied
};

enum class BlendMode : std::uint8_t { Premultiplied, Additive };

struct DrawCommand {
    const Texture* texture;  // null: untextured (solid colour)
    BlendMode blend;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
};

class DrawList {
public:
    // Clears the lists; capacity is kept so a steady frame does not allocate.
    void clear();
    // Adds a textured quad: corners in order bottom-left, bottom-right, top-right, top-left.
    // A null texture draws untextured. Past 65536 vertices in one list the rest
    // is dropped (logged once per process).
    void addQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend = BlendMode::Premultiplied);
    // Adds a triangle fan (first vertex the centre), e.g. a radial progress.
    void addFan(const Texture* texture, const Vertex* vertices, std::size_t count,
                BlendMode blend = BlendMode::Premultiplied);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t drawCallCount() const { return commands_.size(); }

private:
    void beginCommand(const Texture* texture, BlendMode blend);
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<DrawCommand> commands_;
};

}  // namespace eng
