#pragma once
// Point lists along the outline of a room item or a rectangle, in screen fractions relative to the
// source's top-left corner; the edge effects spawn and emit their particles at these points.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"

namespace hom {

class HOMItem;
class HOMItemHitProbe;

class HOMShapeSource {
public:
    virtual ~HOMShapeSource() = default;
    // Whether this screen point belongs to the shape.
    virtual bool HitTest(const math::Vec2& point) = 0;
    virtual math::Vec2 GetPos() const = 0;
    virtual math::Vec2 GetSize() const = 0;
};

// For one build: the item must not change while the source is in use.
class HOMItemShapeSource : public HOMShapeSource {
public:
    explicit HOMItemShapeSource(HOMItem* item);
    ~HOMItemShapeSource() override;
    bool HitTest(const math::Vec2& point) override;
    math::Vec2 GetPos() const override;
    math::Vec2 GetSize() const override;

private:
    HOMItem* item;
    std::unique_ptr<HOMItemHitProbe> probe;
};

class HOMRectShapeSource : public HOMShapeSource {
public:
    HOMRectShapeSource(const math::Vec2& pos, const math::Vec2& size) : pos(pos), size(size) {}
    bool HitTest(const math::Vec2& point) override;
    math::Vec2 GetPos() const override { return pos; }
    math::Vec2 GetSize() const override { return size; }

private:
    math::Vec2 pos;
    math::Vec2 size;
};

class HOMEdgeShape {
public:
    enum Type { kLine = 0, kEdge = 1, kRadial = 2, kRadialRev = 3, kOutline = 4 };

    // Case does not matter; an unknown name is "line".
    static int TypeFromName(const std::string& name);

    // Granularity and offset are screen pixels; each build first clears the list.
    void BuildForItem(HOMItem* item, float granularity, float offset, bool interpolate, int type);
    // Always the outline of the rectangle, whatever the type.
    void BuildForRect(const math::Vec2& pos, const math::Vec2& size, float granularity, float offset,
                      bool interpolate, int type);
    void Build(HOMShapeSource& source, float granularity, float offset, bool interpolate, int type);

    // A uniformly chosen point of the list; (0, 0) when it is empty.
    math::Vec2 RandomPoint() const;
    const std::vector<math::Vec2>& GetPoints() const { return points; }

private:
    void BuildOutline(HOMShapeSource& source, float granularity, float offset);
    void BuildLine(HOMShapeSource& source, float granularity, float offset, bool interpolate);
    void BuildEdge(HOMShapeSource& source, float granularity, float offset);
    void BuildRadial(HOMShapeSource& source, float granularity, float offset, bool interpolate);

    std::vector<math::Vec2> points;
};

} // namespace hom
