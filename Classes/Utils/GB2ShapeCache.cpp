#include "Utils/GB2ShapeCache.h"

#include "engine/FileUtils.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Value;

// A point text of the file, divided by the file's pixels per metre.
b2Vec2 metresFromPointText(const Value& text, float ptmRatio)
{
    const eng::Point p = eng::pointFromString(text.asString());
    return b2Vec2(p.x / ptmRatio, p.y / ptmRatio);
}

// How far from its body's origin a shape may reach: far beyond any screen, and
// near enough that Box2D's mass sums keep their precision (a point a thousand
// kilometres out leaves a body with a negative moment of inertia).
constexpr float kMaxShapeMetres = 256.0f;

bool isUsablePoint(const b2Vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxShapeMetres &&
           std::fabs(p.y) <= kMaxShapeMetres;
}

// What a fixture's material may be. Far beyond any real material, and small
// enough that Box2D's mass sums over shapes within kMaxShapeMetres stay finite
// (a density of 3e38 made a body's mass infinite and its inertia not a number).
// Box2D mixes frictions by a square root and keeps the larger restitution, so
// neither may be negative, and a restitution above 1 adds energy at every bounce.
struct MaterialRange {
    const char* key;
    float most;
};
constexpr MaterialRange kDensityRange{"density", 1e5f};
constexpr MaterialRange kFrictionRange{"friction", 10.f};
constexpr MaterialRange kRestitutionRange{"restitution", 1.f};

// The fixture's value under `range.key` when it is a finite number from 0 to
// range.most; otherwise reports it, naming the fixture, and gives nothing.
std::optional<float> materialValue(const Value& fixture, const MaterialRange& range, const std::string& where)
{
    const float value = fixture[range.key].asFloat();
    if (std::isfinite(value) && value >= 0.f && value <= range.most) return value;
    char report[256];
    std::snprintf(report, sizeof report, "%s: %s %g is not from 0 to %g; the fixture is left out", where.c_str(),
                  range.key, static_cast<double>(value), static_cast<double>(range.most));
    eng::logAssert(false, report);
    return std::nullopt;
}

// Material and filter of one fixture dictionary, on top of Box2D's defaults;
// nothing when a material value is out of range (reported).
std::optional<b2FixtureDef> readFixtureDefinition(const Value& fixture, const std::string& where)
{
    b2FixtureDef def;
    def.filter.categoryBits = static_cast<std::uint16_t>(fixture["filter_categoryBits"].asInt());
    def.filter.maskBits = static_cast<std::uint16_t>(fixture["filter_maskBits"].asInt());
    def.filter.groupIndex = static_cast<std::int16_t>(fixture["filter_groupIndex"].asInt());
    const std::optional<float> friction = materialValue(fixture, kFrictionRange, where);
    const std::optional<float> density = materialValue(fixture, kDensityRange, where);
    const std::optional<float> restitution = materialValue(fixture, kRestitutionRange, where);
    if (!friction || !density || !restitution) return std::nullopt;
    def.friction = *friction;
    def.density = *density;
    def.restitution = *restitution;
    def.isSensor = fixture["isSensor"].asInt() != 0;
    return def;
}

// Whether a dynamic body given the chain's fixtures has mass data Box2D can
// work with, after every fixture as it is added: Box2D sums the fixtures from
// the newest (it puts each new one first) and stops the program when the
// inertia about the centre of mass is not positive. The sums are taken in
// Box2D's order and precision, so this answers exactly as Box2D would.
bool hasSoundMassData(const GB2ShapeCache::FixtureDef* first)
{
    std::vector<const b2FixtureDef*> added;
    for (const GB2ShapeCache::FixtureDef* element = first; element; element = element->next.get()) {
        added.push_back(&element->definition);
        float mass = 0.f;
        float inertia = 0.f;
        b2Vec2 centre = b2Vec2_zero;
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            if ((*it)->density == 0.f) continue;
            b2MassData data;
            (*it)->shape->ComputeMass(&data, (*it)->density);
            mass += data.mass;
            centre += data.mass * data.center;
            inertia += data.I;
        }
        if (mass > 0.f) {
            const float inverseMass = 1.f / mass;
            if (!std::isfinite(inverseMass)) return false;
            centre *= inverseMass;
        }
        if (!std::isfinite(mass) || !std::isfinite(inertia) || !centre.IsValid()) return false;
        if (inertia > 0.f) {
            inertia -= mass * b2Dot(centre, centre);
            if (!(inertia > 0.f) || !std::isfinite(1.f / inertia)) return false;
        }
    }
    return true;
}

std::unique_ptr<GB2ShapeCache::FixtureDef> makeElement(const b2FixtureDef& def, int callbackValue,
                                                       std::unique_ptr<b2Shape> shape)
{
    auto element = std::make_unique<GB2ShapeCache::FixtureDef>();
    element->definition = def;
    element->callbackValue = callbackValue;
    element->shape = std::move(shape);
    element->definition.shape = element->shape.get();
    return element;
}

// Appends to the end of a chain kept as "pointer to the last next-slot".
void append(std::unique_ptr<GB2ShapeCache::FixtureDef>*& tail, std::unique_ptr<GB2ShapeCache::FixtureDef> element)
{
    *tail = std::move(element);
    tail = &(*tail)->next;
}

// Whether Box2D can make a convex polygon of these points. Its polygon set-up
// stops the program when, after merging points closer than half the linear
// slop, fewer than three remain, when they all lie on one line, or when the
// hull's area is not above b2_epsilon; this repeats those steps as it takes them.
bool isBuildablePolygon(const b2Vec2* vertices, std::size_t count)
{
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(b2_maxPolygonVertices); ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(vertices[i], ps[j]) < weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = vertices[i];
    }
    if (n < 3) return false;

    // Gift wrapping from the right-most (then lowest) point.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = ps[i].x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= n) return false;  // not closing: no convex hull of these points
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;

    // The hull's area, summed from its first point as the centroid step sums it.
    const b2Vec2 s = ps[hull[0]];
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 p1 = ps[hull[0]] - s;
        const b2Vec2 p2 = ps[hull[i]] - s;
        const b2Vec2 p3 = i + 1 < m ? ps[hull[i + 1]] - s : ps[hull[0]] - s;
        area += 0.5f * b2Cross(p2 - p1, p3 - p1);
    }
    return area > b2_epsilon;
}

void addPolygons(const Value& fixture, const b2FixtureDef& def, int callbackValue, float ptmRatio,
                 std::unique_ptr<GB2ShapeCache::FixtureDef>*& tail)
{
    for (const Value& polygon : fixture["polygons"].asArray()) {
        const Value::Array& points = polygon.asArray();
        const bool fits = points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices);
        eng::logAssert(fits, "polygonArray->count() <= b2_maxPolygonVertices");
        // Box2D cannot build a polygon from more than 8 or fewer than 3 points; skip it rather than crash.
        if (!fits) continue;
        if (points.size() < 3) {
            eng::logAssert(false, "polygon needs at least 3 points");
            continue;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        bool inRange = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            vertices[i] = metresFromPointText(points[i], ptmRatio);
            inRange = inRange && isUsablePoint(vertices[i]);
        }
        if (!inRange) {
            eng::logAssert(false, "polygon point out of range");
            continue;
        }
        if (!isBuildablePolygon(vertices, points.size())) {
            eng::logAssert(false, "polygon has no area (points on one line or too close together)");
            continue;
        }
        auto shape = std::make_unique<b2PolygonShape>();
        shape->Set(vertices, static_cast<int32>(points.size()));
        append(tail, makeElement(def, callbackValue, std::move(shape)));
    }
}

void addCircle(const Value& fixture, const b2FixtureDef& def, int callbackValue, float ptmRatio,
               std::unique_ptr<GB2ShapeCache::FixtureDef>*& tail)
{
    const Value& circle = fixture["circle"];
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = circle["radius"].asFloat() / ptmRatio;
    shape->m_p = metresFromPointText(circle["position"], ptmRatio);
    const bool usable = std::isfinite(shape->m_radius) && shape->m_radius >= 0.0f &&
                        shape->m_radius <= kMaxShapeMetres && isUsablePoint(shape->m_p);
    if (!usable) {
        eng::logAssert(false, "circle out of range");
        return;
    }
    append(tail, makeElement(def, callbackValue, std::move(shape)));
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache()
{
    static GB2ShapeCache cache;
    return &cache;
}

void GB2ShapeCache::addShapesWithFile(const std::string& file)
{
    const bool found = eng::FileUtils::instance().isFileExist(file);
    eng::logAssert(found, "Shape-file not found");
    const Value::Dictionary root = found ? eng::plist::readDictionaryFile(file) : Value::Dictionary();
    eng::logAssert(!root.empty(), "plist file empty or not existing");
    if (root.empty()) return;

    const Value rootValue = Value::fromDictionary(root);
    const Value& metadata = rootValue["metadata"];
    const int format = metadata["format"].asInt();
    ptmRatio_ = metadata["ptm_ratio"].asFloat();
    eng::log("ptmRatio = %f", ptmRatio_);
    eng::logAssert(format == 1, "Format not supported");
    // Every length is divided by the ratio: without a positive one no shape of the file can be made.
    const bool ratioUsable = ptmRatio_ > 0.f && std::isfinite(ptmRatio_);
    eng::logAssert(ratioUsable, "ptm_ratio must be a positive number; no body of the file loaded");
    if (!ratioUsable) return;
    const float ratio = ptmRatio_;

    for (const auto& body : rootValue["bodies"].asDictionary()) {
        auto bodyDef = std::make_unique<BodyDef>();
        bodyDef->anchorPoint = eng::pointFromString(body.second["anchorpoint"].asString());
        std::unique_ptr<FixtureDef>* tail = &bodyDef->firstFixture;

        int index = 0;
        for (const Value& fixture : body.second["fixtures"].asArray()) {
            const std::string where = "fixture " + std::to_string(index++) + " of body \"" + body.first + "\"";
            const std::optional<b2FixtureDef> def = readFixtureDefinition(fixture, where);
            if (!def) continue;
            const int callbackValue = fixture.has("userdataCbValue") ? fixture["userdataCbValue"].asInt() : 0;
            const std::string type = fixture["fixture_type"].asString();
            if (type == "POLYGON") {
                addPolygons(fixture, *def, callbackValue, ratio, tail);
            } else if (type == "CIRCLE") {
                addCircle(fixture, *def, callbackValue, ratio, tail);
            } else {
                eng::logAssert(false, "Unknown fixtureType");
            }
        }
        if (!hasSoundMassData(bodyDef->firstFixture.get())) {
            const std::string report =
                "body \"" + body.first + "\": its shapes give no usable mass and inertia; the body is left out";
            eng::logAssert(false, report.c_str());
            shapeObjects_.erase(body.first);
            continue;
        }
        shapeObjects_[body.first] = std::move(bodyDef);
    }
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape)
{
    auto pos = shapeObjects_.find(shape);
    eng::logAssert(pos != shapeObjects_.end(), "pos != shapeObjects.end()");
    if (pos == shapeObjects_.end() || !body) return;
    for (const FixtureDef* element = pos->second->firstFixture.get(); element; element = element->next.get()) {
        body->CreateFixture(&element->definition);
    }
}

eng::Point GB2ShapeCache::anchorPointForShape(const std::string& shape)
{
    auto pos = shapeObjects_.find(shape);
    eng::logAssert(pos != shapeObjects_.end(), "pos != shapeObjects.end()");
    if (pos == shapeObjects_.end()) return eng::Point();
    return pos->second->anchorPoint;
}

const GB2ShapeCache::BodyDef* GB2ShapeCache::bodyDefForShape(const std::string& shape) const
{
    auto pos = shapeObjects_.find(shape);
    return pos == shapeObjects_.end() ? nullptr : pos->second.get();
}

void GB2ShapeCache::reset()
{
    shapeObjects_.clear();
    ptmRatio_ = 0.f;
}
