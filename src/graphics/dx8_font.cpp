/*
 * Draws text with TrueType faces whose glyphs are rasterised only once a character is asked for.
 * Build cuts the texture into equal cells, FindGlyph gives a new character a cell and marks it
 * dirty, and SetGdiMode draws the dirty glyphs on a short-lived 32-bit surface and copies them
 * into the 16-bit texture. BindTexture puts that texture on stage 0, and DrawTextW breaks the text
 * into lines and lays them out. Build has to come first: before it there are no cells to hand out.
 * The batch steps share the pen position, the drawing surface and pendingCount.
 */
#include "graphics/dx8_font.h"

#include <algorithm>
#include <cstring>

#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/memory_ledger.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/graphics.h"
#include "graphics/ttf.h"
#include "platform/gpu/gfxdev.h"

DX8Font::DX8Font(const std::string& fontName) : Font(fontName) {
    textureWidth = kTextureSize;
    textureHeight = kTextureSize;
}

DX8Font::~DX8Font() {
    ReleaseGdiObjects();
}

float DX8Font::Now() const {
    return clock != nullptr ? clock() : util::FrameTimer::Instance().GetTotalTime();
}

// Deletes only the cells still on the free list; a cell in use belongs to the glyph set, which
// Build clears right after this call. CountMemory runs after the surface is gone, so the ledger
// drops to zero for it.
void DX8Font::ReleaseGdiObjects() {
    surface.reset();
    primary.reset();
    fallback.reset();
    texture.reset();
    canDraw = false;
    CountMemory();
    for (GlyphData* cell : freeCells) {
        delete cell;
    }
    freeCells.clear();
}

void DX8Font::Build(const std::string& newFace, int newWidth, int newHeight, int newWeight,
                    uint8_t newCharset, bool newDropShadow) {
    ReleaseGdiObjects();
    // Glyphs in the set point at cells of the old texture.
    glyphs.Clear();
    // The marker is a control glyph without a cell. The control flag keeps it out of the drawing
    // batches and out of the search for a cell to reuse.
    auto* marker = new GlyphData();
    marker->code = kHighlightMarker;
    marker->control = true;
    AddGlyph(marker);

    face = newFace;
    width = newWidth;
    height = newHeight;
    weight = newWeight;
    charset = newCharset;
    dropShadow = newDropShadow;
    // The cell leaves room around the letter for its border and overhang. Height 24 gives
    // int(43.2) = 43, so 1024 / 43 = 23 cells fit on a side, 529 in all.
    cellSize = int(float(height) * 1.8f);
    // Also guards the division below. With cellSize at 0 FindGlyph hands out nothing new, and
    // canDraw is still false from the release above.
    if (height < 1 || cellSize < 1) {
        ELOG(MSG_ERROR) << "Unable to create Font Object for " << newFace << " (height " << height << ")";
        cellSize = 0;
        return;
    }
    const int n = kTextureSize / cellSize;
    freeCells.reserve(size_t(n) * size_t(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            auto* cell = new GlyphData();
            cell->dirty = true;
            cell->timeStamp = -1.0f;
            cell->cellX = cellSize * i;
            cell->cellY = cellSize * j;
            cell->cellW = width;
            cell->cellH = height;
            // The corner stays with the cell for life, even when the cell passes to another
            // character. The extent set here is provisional: DrawGlyph replaces it with the
            // measured size of the glyph.
            cell->u = float(cell->cellX) / float(kTextureSize);
            cell->v = float(cell->cellY) / float(kTextureSize);
            cell->du = float(width) / float(kTextureSize);
            cell->dv = float(height) / float(kTextureSize);
            freeCells.push_back(cell);
        }
    }

    // The texture is made with the first glyphs drawn, so that a font nothing writes with holds none; the
    // drawing surface is made for each batch of glyphs: between two batches it holds nothing needed.
    canDraw = true;
    primary = ttf::Face::Create(height, width, weight, newFace);
    if (primary == nullptr) {
        ELOG(MSG_ERROR) << "Unable to create Font Object for " << newFace;
        return;
    }
    fallback = ttf::Face::Create(height, width, weight, "Verdana");
}

std::vector<uint16_t> DX8Font::GetTexels() const {
    std::vector<uint16_t> out;
    gfxdev::LockedRect locked;
    // A read-only lock is enough, as nothing is written back. Rows are copied one by one because
    // the pitch may exceed the 2048 bytes a row of texels takes.
    if (texture == nullptr || gfxdev::Failed(texture->LockRect(0, locked, nullptr, gfxdev::kLockReadOnly))) {
        return out;
    }
    out.resize(size_t(kTextureSize) * kTextureSize);
    for (int y = 0; y < kTextureSize; ++y) {
        std::memcpy(out.data() + size_t(y) * kTextureSize,
                    static_cast<const uint8_t*>(locked.bits) + ptrdiff_t(y) * locked.pitch,
                    size_t(kTextureSize) * 2);
    }
    texture->UnlockRect(0);
    return out;
}

// Reports the change from the last figure, so it has to run after each creation or release of the
// surface, or the ledger drifts.
void DX8Font::CountMemory() {
    const size_t bytes = surface != nullptr ? surface->pixels.capacity() * sizeof(uint32_t) : 0;
    util::MemoryLedger::Change(util::MemoryOwner::Fonts, countedBytes, bytes);
    countedBytes = bytes;
}

// Codes above 255 count as held whatever the coverage says, so just codes 0 to 255 can move to the
// fallback face.
bool DX8Font::FaceHolds(const ttf::Face* f, uint16_t code) const {
    if (f == nullptr) {
        return false;
    }
    return f->Coverage(code) || code > 255;
}

// Looks in the set first, then takes a free cell, then takes over the cell of an older glyph.
// Returns null for a line feed, for a font without cells, and when the texture is full of glyphs
// too young to give way, so callers must expect null.
DX8Font::GlyphData* DX8Font::FindGlyph(uint16_t code) {
    if (GlyphData* known = Font::FindGlyph(code)) {
        return known;
    }
    // A line feed is laid out by its character (a tab, by contrast, moves the pen through its glyph); no
    // face draws it.
    if (cellSize <= 0 || code == 10) {
        return nullptr;
    }
    const float now = Now();
    GlyphData* glyph = nullptr;
    if (!freeCells.empty()) {
        glyph = freeCells.back();
        freeCells.pop_back();
    } else {
        // The most recently made glyph that is old enough gives up its cell; the marker has none.
        float bestAge = 0.0f;
        for (const auto& entry : glyphs) {
            GlyphData* candidate = entry.second;
            if (candidate == nullptr || candidate->control) {
                continue;
            }
            const float age = now - candidate->timeStamp;
            // Picks the smallest age above the limit: of ages 0.005, 0.02 and 3.0 the second wins,
            // since the first is too young. The null test lets the first candidate set bestAge.
            if (age > kMinGlyphAge && (glyph == nullptr || age < bestAge)) {
                glyph = candidate;
                bestAge = age;
            }
        }
        if (glyph == nullptr) {
            return nullptr;
        }
        // The set deletes what it gives up, so the cell moves to a fresh record.
        auto* moved = new GlyphData(*glyph);
        // The copy has to be made before this call, because the old record is deleted here. It
        // carries the cell position and texture corner over to the new character.
        glyphs.RemoveHashed(glyph->code);
        glyph = moved;
    }
    glyph->timeStamp = now;
    glyph->code = code;
    glyph->Offset = 0;
    glyph->PreOffset = 0;
    // A record taken over from another character may be clean; without this the next batch would
    // skip it and the old letter would stay in the cell.
    glyph->dirty = true;
    AddGlyph(glyph);
    // Tells SetGdiMode that there is work; with no new glyph it returns at once.
    ++pendingCount;
    return glyph;
}

// The face a glyph is drawn with: the primary, else the fallback.
const ttf::Face* DX8Font::FaceFor(uint16_t code) const {
    // Without a fallback the primary is returned even if it lacks the code, and that may be null,
    // so callers test the result.
    if (FaceHolds(primary.get(), code) || fallback == nullptr) {
        return primary.get();
    }
    return fallback.get();
}

// The rows of the drawing surface the batch's glyphs are read from, placed as DrawGlyph places them: a
// surface of the texture's whole height, filled for every batch, cost more than the glyphs drawn on it.
int DX8Font::BatchRows() const {
    // Repeats the pen walk of DrawGlyph over the same set in the same order. A change to the
    // start, the wrap or the step in one must be made in the other, or glyphs land below the last
    // row allocated.
    int x = border ? 1 : 0;
    int y = border ? 1 : 0;
    int rows = 0;
    for (const auto& entry : glyphs) {
        const GlyphData* glyph = entry.second;
        if (glyph == nullptr || !glyph->dirty || glyph->control) {
            continue;
        }
        int cx = 0;
        int cy = height;
        if (const ttf::Face* used = FaceFor(glyph->code)) {
            used->Extent(glyph->code, cx, cy);
        }
        // With a border, cells of 43 and glyphs 20 wide, x goes 1, 48, 95 up to 988; the next,
        // 1035, does not fit, so a line takes 22 glyphs and y grows by 46.
        if (x + cx + 1 > kTextureSize) {
            x = border ? 1 : 0;
            y += cellSize + (border ? 3 : 2);
        }
        // The glyph's cell and the row below it, which a border reads.
        rows = std::max(rows, y + cy + 2);
        x += cellSize + (border ? 4 : 0);
    }
    return std::min(rows, kTextureSize);
}

// Clears a patch at the pen, records where on the surface the glyph lies, and draws it there.
// CopyGlyph later reads exactly that rectangle.
void DX8Font::DrawGlyph(GlyphData& glyph) {
    if (!FaceHolds(primary.get(), glyph.code) && !FaceHolds(fallback.get(), glyph.code)) {
        ELOG(MSG_ERROR) << "Unable to find support for glyph " << int(glyph.code) << " in either font!";
    }
    const ttf::Face* used = FaceFor(glyph.code);
    int cx = 0;
    int cy = height;
    if (used != nullptr) {
        used->Extent(glyph.code, cx, cy);
    }
    if (penX + cx + 1 > kTextureSize) {
        penX = border ? 1 : 0;
        penY += cellSize + (border ? 3 : 2);
    }
    if (border) {
        // The recorded rectangle starts one pixel up and left of the letter and is larger by 3 and
        // 2, to take in the stroke: a 10 x 20 glyph is stored as 13 x 22.
        surface->FillRect(penX - 1, penY - 1, penX + cx + 3, penY + cy + 2, 0);
        glyph.x = penX - 1;
        glyph.y = penY - 1;
        glyph.w = cx + 3;
        glyph.h = cy + 2;
    } else {
        surface->FillRect(penX, penY, penX + cx + 2, penY + cy + 1, 0);
        glyph.x = penX;
        glyph.y = penY;
        glyph.w = cx;
        glyph.h = cy;
    }
    glyph.du = float(glyph.w) / float(kTextureSize);
    glyph.dv = float(glyph.h) / float(kTextureSize);
    // With drawing off the glyph is still measured and placed, but no ink is laid down.
    if (drawingOn && used != nullptr) {
        used->Draw(*surface, penX, penY, glyph.code);
    }
    penX += cellSize + (border ? 4 : 0);
}

// Turns the low byte of each surface pixel into a 4-bit alpha and writes A4R4G4B4 texels. The
// pitch is counted in texels, not bytes.
void DX8Font::CopyGlyph(GlyphData& glyph, uint16_t* level, int pitchTexels) {
    const int shift = border ? 1 : 0;
    for (int r = 0; r < glyph.h; ++r) {
        const int ty = glyph.cellY + r;
        if (ty < 0 || ty >= kTextureSize) {
            continue;
        }
        for (int k = 0; k < glyph.w; ++k) {
            const int tx = glyph.cellX + k + shift;
            if (tx < 0 || tx >= kTextureSize) {
                continue;
            }
            const int sx = glyph.x + k;
            const int sy = glyph.y + r;
            // Keeps the top four bits: 0xB7 becomes 0xB. Without a border that gives 0xBFFF, white
            // with partial alpha; with one it gives 0xFBBB, opaque grey. An empty pixel next to
            // ink becomes 0xF000, the black stroke.
            const uint32_t a = (surface->At(sx, sy) & 0xFF) >> 4;
            uint16_t texel = 0;
            if (border) {
                // The letter's soft edge is shaded from white into the black stroke over it, all
                // opaque: left see-through, it let the background show between the letter and its
                // stroke, a grey smudge round every letter.
                bool ink = a != 0;
                for (int dy = -1; dy <= 1 && !ink; ++dy) {
                    for (int dx = -1; dx <= 1 && !ink; ++dx) {
                        ink = (surface->At(sx + dx, sy + dy) & 0xFF) >> 4 != 0;
                    }
                }
                texel = ink ? uint16_t(0xF000 | a << 8 | a << 4 | a) : 0;
            } else if (a != 0) {
                texel = uint16_t(a << 12 | 0x0FFF);
            }
            level[size_t(ty) * size_t(pitchTexels) + size_t(tx)] = texel;
        }
    }
    // Cleared only after the texels are written, so a glyph that never got this far is picked up
    // again.
    glyph.dirty = false;
}

bool DX8Font::MakeTexture() {
    if (texture != nullptr)
        return true;
    // A missing device is not remembered, so a later call tries again; a failed creation below
    // clears canDraw and ends the attempts until the next Build.
    if (!canDraw)
        return false;
    Graphics* graphics = Graphics::Instance();
    gfxdev::Device* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
    if (device == nullptr)
        return false;
    // One level: lower levels would never be written.
    const gfxdev::Result result = device->CreateTexture(kTextureSize, kTextureSize, 1, 0,
                                                        gfxdev::kFmtA4R4G4B4, gfxdev::kPoolManaged, texture);
    if (gfxdev::Failed(result) || texture == nullptr) {
        ELOG(MSG_ERROR) << "Unable to create Font texture for " << face << " : " << DxErrorText(result);
        texture.reset();
        canDraw = false;
        return false;
    }
    texture->SetMemoryOwner(util::MemoryOwner::Fonts);
    gfxdev::LockedRect locked;
    // Clears the texture to transparent, so that cells not yet filled and the gaps between cells
    // show nothing.
    if (gfxdev::Succeeded(texture->LockRect(0, locked, nullptr, 0))) {
        for (int y = 0; y < kTextureSize; ++y) {
            std::memset(static_cast<uint8_t*>(locked.bits) + ptrdiff_t(y) * locked.pitch, 0,
                        size_t(kTextureSize) * 2);
        }
        texture->UnlockRect(0);
    }
    return true;
}

// Runs one batch: draw every dirty glyph, copy them if the mode is on, then drop the surface. It
// has to run after the FindGlyph calls for a text and before that text is shown.
void DX8Font::SetGdiMode(bool on) {
    if (pendingCount < 1) {
        return;
    }
    drawingOn = on;
    // BatchRows starts its walk from the same point.
    penX = border ? 1 : 0;
    penY = border ? 1 : 0;
    if (canDraw) {
        surface = std::make_unique<ttf::Surface32>(kTextureSize, BatchRows());
        CountMemory();
        for (const auto& entry : glyphs) {
            if (entry.second != nullptr && entry.second->dirty && !entry.second->control) {
                DrawGlyph(*entry.second);
            }
        }
    }
    if (on && canDraw && MakeTexture()) {
        // Straight into the texture: glyphs that cannot be copied stay dirty and are drawn again with
        // the next batch.
        gfxdev::LockedRect locked;
        if (gfxdev::Failed(texture->LockRect(0, locked, nullptr, 0))) {
            ELOG(MSG_WARNING) << "Unable to lock rect!";
        } else {
            for (const auto& entry : glyphs) {
                if (entry.second != nullptr && entry.second->dirty && !entry.second->control) {
                    CopyGlyph(*entry.second, static_cast<uint16_t*>(locked.bits), locked.pitch / 2);
                }
            }
            texture->UnlockRect(0);
        }
    }
    surface.reset();
    CountMemory();
    pendingCount = 0;
}

void DX8Font::BindTexture() {
    Graphics* graphics = Graphics::Instance();
    gfxdev::Device* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
    if (device == nullptr) {
        return;
    }
    // The result is not needed: if no texture can be had, stage 0 is simply bound to null.
    MakeTexture();
    device->SetTexture(0, texture.get());
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, gfxdev::kTssColorOp, gfxdev::kTopDisable);
    device->SetTextureStageState(1, gfxdev::kTssAlphaOp, gfxdev::kTopDisable);
    device->SetRenderState(gfxdev::kRsAlphaTestEnable, 0);
}

// Position and box are fractions of the screen: a box.x of 0.5 on a screen 1024 wide wraps the
// text at 512 pixels.
void DX8Font::DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                        uint32_t flags, uint32_t argb, int reserved) {
    (void)reserved;
    if (box.x <= 0.00001f || text.empty()) {
        return;
    }
    Graphics* graphics = Graphics::Instance();
    if (gfxdev::Device* device = graphics != nullptr ? graphics->GetDevice() : nullptr) {
        device->SetTextureStageState(0, gfxdev::kTssMagFilter, gfxdev::kTexfLinear);
        device->SetTextureStageState(0, gfxdev::kTssMinFilter, gfxdev::kTexfLinear);
        device->SetTextureStageState(0, gfxdev::kTssMipFilter, gfxdev::kTexfLinear);
    }
    const std::wstring clipped = Clip(text);
    Line lines[kMaxLines];
    GlyphData* table[kMaxChars] = {};
    int count = 0;
    int chars = 0;
    // Lines are broken once and both passes below use the same tables, so the shadow breaks
    // exactly where the text does.
    BreakLines(clipped, screen::values.Width() * box.x, lines, table, count, chars);
    if (dropShadow) {
        // Three pixels left and down, turned into screen fractions. The shadow is laid out first
        // so that the text covers it.
        const math::Vec2 shadow(position.x - 3.0f / screen::values.Width(),
                                position.y + 3.0f / screen::values.Height());
        LayoutText(shadow, box, 0xFF000000, lines, table, count, chars, flags, true);
    }
    LayoutText(position, box, argb, lines, table, count, chars, flags, true);
}
