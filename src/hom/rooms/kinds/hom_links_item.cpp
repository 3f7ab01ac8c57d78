#include "hom/rooms/kinds/hom_links_item.h"

#include <algorithm>

#include "foundation/color.h"
#include "scene/vfx_texturedline.h"

namespace hom {

namespace {

// Every links item of the process draws from one sequence, so that 0 never names a link.
int g_nextLinkId = 1;

uint32_t MultiplyArgb(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFFu;
        const uint32_t cb = (b >> shift) & 0xFFu;
        out |= ((ca * cb + 127u) / 255u) << shift;
    }
    return out;
}

} // namespace

HOMLinksItem::HOMLinksItem(HOMRoom* itemRoom)
    : HOMItem(itemRoom), line(std::make_unique<vfx::VFXTexturedLine>()) {}

HOMLinksItem::~HOMLinksItem() = default;

void HOMLinksItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (!itemExtra.empty())
        SetImage(itemExtra);
    else if (!imageName.empty())
        SetImage(imageName);
    else
        SetImage(itemName);
}

void HOMLinksItem::SetImage(const std::string& imageName) {
    image = imageName;
    line->Load(imageName, vfx::VFXTexturedLine::kStretch, -1.0f);
    lineWidth = line->width;
}

void HOMLinksItem::SetSecondImage(const std::string& imageName) {
    if (!secondLine)
        secondLine = std::make_unique<vfx::VFXTexturedLine>();
    secondLine->Load(imageName, vfx::VFXTexturedLine::kStretch, -1.0f);
    secondLine->width = line->width;
    secondLine->overlap = line->overlap;
}

void HOMLinksItem::SetLineWidth(float width) {
    lineWidth = width;
    line->width = width;
    if (secondLine)
        secondLine->width = width;
}

void HOMLinksItem::Update(float dt) {
    HOMItem::Update(dt);
    line->Tick(dt);
    if (secondLine)
        secondLine->Tick(dt);
}

void HOMLinksItem::RenderImage(const math::Vec2&, const math::Vec2&, float) {
    math::Color pass = color;
    pass.a *= alpha;
    const uint32_t passColor = math::PackColor(pass);
    for (const auto& [id, link] : links) {
        if (link->points.size() < 2)
            continue;
        vfx::VFXTexturedLine* drawable = link->useSecond && secondLine ? secondLine.get() : line.get();
        const uint32_t saved = drawable->color;
        drawable->color = MultiplyArgb(link->color, passColor);
        for (size_t i = 0; i + 1 < link->points.size(); ++i) {
            drawable->from = link->points[i];
            drawable->to = link->points[i + 1];
            // Stored points are screen positions already.
            drawable->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        }
        drawable->color = saved;
    }
}

int HOMLinksItem::AddLink(const std::vector<math::Vec2>& points, uint32_t linkColor, int value,
                          bool useSecond) {
    if (points.size() < 2)
        return 0;
    auto record = std::make_unique<HOMLinkRecord>();
    record->id = g_nextLinkId++;
    record->points = points;
    record->color = linkColor;
    record->value = value;
    record->useSecond = useSecond;
    const int id = record->id;
    links[id] = std::move(record);
    return id;
}

void HOMLinksItem::RemoveLink(int id) {
    links.erase(id);
}

void HOMLinksItem::UpdateLink(int id, const std::vector<math::Vec2>* points, uint32_t linkColor,
                              bool useSecond) {
    auto found = links.find(id);
    if (found == links.end())
        return;
    HOMLinkRecord& record = *found->second;
    if (points && points->size() >= 2)
        record.points = *points;
    record.color = linkColor;
    record.useSecond = useSecond;
}

void HOMLinksItem::ClearLinks() {
    links.clear();
}

const HOMLinkRecord* HOMLinksItem::FindLink(int id) const {
    auto found = links.find(id);
    return found == links.end() ? nullptr : found->second.get();
}

} // namespace hom
