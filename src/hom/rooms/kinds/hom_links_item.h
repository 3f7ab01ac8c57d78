#pragma once
// The link-line item ("links"): one room item that draws every line of a link puzzle with a textured
// line, each link with its own points, colour and one of two images. Link puzzles create it themselves;
// it is not made by name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/rooms/hom_item.h"

namespace vfx {
class VFXTexturedLine;
}

namespace hom {

struct HOMLinkRecord {
    int id = 0;
    // At least two, in screen fractions.
    std::vector<math::Vec2> points;
    // ARGB.
    uint32_t color = 0xFFFFFFFFu;
    // Kept for the caller.
    int value = 0;
    bool useSecond = false;
};

class HOMLinksItem : public HOMItem {
public:
    explicit HOMLinksItem(HOMRoom* room);
    ~HOMLinksItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "links"; }
    void* GetKindData() override { return line.get(); }

    virtual void ClearLinks();
    virtual void SetSecondImage(const std::string& imageName);
    // The new link's id; 0 (no link, no id used) for fewer than two points.
    virtual int AddLink(const std::vector<math::Vec2>& points, uint32_t color, int value, bool useSecond);
    virtual void RemoveLink(int id);
    // Points are replaced only when at least two are given; colour and image always.
    virtual void UpdateLink(int id, const std::vector<math::Vec2>* points, uint32_t color, bool useSecond);
    void SetLineWidth(float width);

    const HOMLinkRecord* FindLink(int id) const;
    const std::map<int, std::unique_ptr<HOMLinkRecord>>& GetLinks() const { return links; }
    vfx::VFXTexturedLine* GetLine() const { return line.get(); }
    vfx::VFXTexturedLine* GetSecondLine() const { return secondLine.get(); }
    float GetLineWidth() const { return lineWidth; }

private:
    std::unique_ptr<vfx::VFXTexturedLine> line;
    std::unique_ptr<vfx::VFXTexturedLine> secondLine;
    // Ordered by id, so that lines are drawn in the order they were added.
    std::map<int, std::unique_ptr<HOMLinkRecord>> links;
    float lineWidth = -1.0f;
};

} // namespace hom
