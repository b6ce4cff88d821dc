// Process-wide cache of named body shapes loaded from shape files (XML
// property lists) and attached to Box2D bodies by name.
#pragma once

#include "engine/Geometry.h"

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>

class GB2ShapeCache {
public:
    // One element of a body's fixture chain; owns its shape and the rest of the chain.
    struct FixtureDef {
        std::unique_ptr<FixtureDef> next;
        b2FixtureDef definition;
        std::unique_ptr<b2Shape> shape;  // what definition.shape points to
        int callbackValue = 0;
    };

    struct BodyDef {
        std::unique_ptr<FixtureDef> firstFixture;
        eng::Point anchorPoint;
    };

    static GB2ShapeCache* sharedGB2ShapeCache();

    // Loads every body of the file; problems are reported through eng::logAssert.
    void addShapesWithFile(const std::string& file);
    // One fixture per chain element, in chain order. The shape must be loaded.
    void addFixturesToBody(b2Body* body, const std::string& shape);
    eng::Point anchorPointForShape(const std::string& shape);
    void reset();

    // Inspection for tools and tests.
    const BodyDef* bodyDefForShape(const std::string& shape) const;
    std::size_t shapeCount() const { return shapeObjects_.size(); }
    float getPtmRatio() const { return ptmRatio_; }

private:
    std::map<std::string, std::unique_ptr<BodyDef>> shapeObjects_;
    float ptmRatio_ = 0.f;
};
