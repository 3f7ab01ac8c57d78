/*
 * Makes the glows of room items from specs and mixes a glow's colour into an item's. Kinds that
 * differ only by a number or a flag share one class, and small maker functions bind that value.
 * Create hands out a glow that has its kind name stored and its Init run, and falls back to the
 * default kind for names it doesn't know.
 */
#include "hom/actions/hom_item_glow.h"

#include "foundation/string_util.h"
#include "hom/actions/hom_item_glow_kinds.h"

namespace hom {

namespace {

template <typename T> HOMItemGlow* Make(HOMItem* item) {
    return new T(item);
}
// The registry calls a maker with the item alone, so the code is a template argument: each code
// gets a function of its own.
template <int code> HOMItemGlow* MakeCycle(HOMItem* item) {
    return new HOMItemGlowCycle(item, code);
}
template <int code> HOMItemGlow* MakeColorize(HOMItem* item) {
    return new HOMItemGlowColorize(item, code);
}
template <int code> HOMItemGlow* MakeSpectral(HOMItem* item) {
    return new HOMItemGlowSpectral(item, code);
}
// The number is the level change per second: 2 reaches full strength in 0.5 seconds, 4 in 0.25 and
// 20 in 0.05.
HOMItemGlow* MakeHighlightSlow(HOMItem* item) {
    return new HOMItemGlowHighlight(item, 2.0f);
}
HOMItemGlow* MakeHighlight(HOMItem* item) {
    return new HOMItemGlowHighlight(item, 4.0f);
}
HOMItemGlow* MakeHighlightFast(HOMItem* item) {
    return new HOMItemGlowHighlight(item, 20.0f);
}
HOMItemGlow* MakeParticles(HOMItem* item) {
    return new HOMItemGlowParticles(item, false);
}
HOMItemGlow* MakeParticlesInside(HOMItem* item) {
    return new HOMItemGlowParticles(item, true);
}

} // namespace

math::Color GlowTint(const HOMItemGlow* glow, const math::Color& itemColor) {
    math::Color tinted = itemColor;
    if (!glow)
        return tinted;
    const int64_t packed = glow->GetColor();
    // The answer is 64 bits wide so that -1 can't be mistaken for opaque white, 0xFFFFFFFF.
    if (packed == -1)
        return tinted;
    const uint32_t tint = uint32_t(packed);
    // Each channel is scaled by its byte over 255: 0x80FF0000 keeps red, removes green and blue,
    // and brings alpha to about 0.5.
    tinted.r *= float((tint >> 16) & 0xFF) / 255.0f;
    tinted.g *= float((tint >> 8) & 0xFF) / 255.0f;
    tinted.b *= float(tint & 0xFF) / 255.0f;
    tinted.a *= float((tint >> 24) & 0xFF) / 255.0f;
    return tinted;
}

HOMItemGlowFactory& HOMItemGlowFactory::Instance() {
    static HOMItemGlowFactory factory;
    return factory;
}

HOMItemGlowFactory::HOMItemGlowFactory() {
    Register("default", &Make<HOMItemGlowPulse>);
    Register("glow", &Make<HOMItemGlowPulse>);
    Register("spec_glow", &MakeCycle<0>);
    Register("spec_glow_r", &MakeCycle<1>);
    Register("spec_glow_g", &MakeCycle<2>);
    Register("spec_glow_b", &MakeCycle<3>);
    Register("spec_glow_c", &MakeCycle<4>);
    Register("spec_glow_m", &MakeCycle<5>);
    Register("spec_glow_y", &MakeCycle<6>);
    Register("highlight_s", &MakeHighlightSlow);
    Register("highlight", &MakeHighlight);
    Register("highlight_f", &MakeHighlightFast);
    // These codes index TintColor, not the CycleColor table of the spec_glow kinds, so code 4
    // means a different colour in each.
    Register("colorize_r", &MakeColorize<1>);
    Register("colorize_g", &MakeColorize<2>);
    Register("colorize_b", &MakeColorize<3>);
    Register("colorize_r2", &MakeColorize<4>);
    Register("colorize_g2", &MakeColorize<5>);
    Register("spectral", &MakeSpectral<0>);
    Register("spectral_r", &MakeSpectral<1>);
    Register("spectral_g", &MakeSpectral<2>);
    Register("spectral_b", &MakeSpectral<3>);
    Register("float", &Make<HOMItemGlowFloat>);
    Register("sprite", &Make<HOMItemGlowSprite>);
    Register("animate", &Make<HOMItemGlowAnimate>);
    Register("throb", &Make<HOMItemGlowThrob>);
    Register("partfx", &MakeParticles);
    Register("partfx_in", &MakeParticlesInside);
    Register("outline", &Make<HOMItemGlowOutline>);
    Register("button", &Make<HOMItemGlowButton>);
    Register("bobbing", &Make<HOMItemGlowBobbing>);
    Register("video", &Make<HOMItemGlowVideo>);
}

std::unique_ptr<HOMItemGlow> HOMItemGlowFactory::Create(const std::string& spec, HOMItem* item) {
    std::string kind;
    std::string args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    HOMItemGlowFactory& factory = Instance();
    // The qualified call reaches the registry lookup. A plain Create would pick this static method
    // and recurse.
    std::unique_ptr<HOMItemGlow> glow = factory.num::MetaFactory1<HOMItemGlow, HOMItem*>::Create(kind, item);
    if (glow) {
        glow->kindName = kind;
        glow->args = args;
    } else {
        // The arguments were meant for the unknown kind, so args stays empty here. The direct
        // construction below covers a registry without "default", so callers get a glow either
        // way.
        glow = factory.num::MetaFactory1<HOMItemGlow, HOMItem*>::Create("default", item);
        if (!glow)
            glow = std::make_unique<HOMItemGlowPulse>(item);
        glow->kindName = "default";
    }
    // Has to come last, since the kinds parse args in Init.
    glow->Init();
    return glow;
}

} // namespace hom
