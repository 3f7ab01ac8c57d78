/*
 * Keeps sprite descriptions under unique names, loads their pictures and works out which part of a
 * picture an animation frame shows. Descriptions come from a script, through Load and AddSprite,
 * or from a packed binary file, through LoadPacked; either way the registry holds plain pointers
 * to entries owned by luaEntries or packedEntries. Find looks an entry up and, under deferred
 * loading, fetches its picture when it is first needed. Pictures that entries give up go to the
 * retired list and live there until Clear.
 */
#include "ui/sprite_set.h"

#include <cmath>
#include <cstdlib>

#include "foundation/byte_order.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "ui/ui_manager.h"

namespace ui {

namespace {

int32_t ReadI32(const uint8_t* p) {
    return int32_t(util::GetU32(p));
}
// A 64-byte text field; the last byte always ends it, whatever the file holds.
std::string ReadText(const uint8_t* p) {
    size_t n = 0;
    while (n < SpriteInstance::kTextSize - 1 && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The set sits behind a pointer so that ResetForTests can destroy it and the next Instance call
// builds a fresh, empty one.
std::unique_ptr<SpriteSet>& Holder() {
    static std::unique_ptr<SpriteSet> holder;
    return holder;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// SpriteInstance

SpriteInstance::SpriteInstance() = default;
SpriteInstance::~SpriteInstance() = default;

// Keeps the end of a long text: of 70 characters the first 7 go and 63 stay. Names are cut both
// when stored by AddSprite and when looked up, so two long names with the same last 63 characters
// count as one.
std::string SpriteInstance::CutText(const std::string& text) {
    return text.size() > kTextSize - 1 ? text.substr(text.size() - (kTextSize - 1)) : text;
}

void SpriteInstance::ReadRecord(const uint8_t* record) {
    name = ReadText(record);
    imageFile = ReadText(record + 64);
    image.reset(); // offset 128 held a pointer of the program that wrote the file
    left = util::GetF32(record + 132);
    top = util::GetF32(record + 136);
    right = util::GetF32(record + 140);
    bottom = util::GetF32(record + 144);
    frameCount = ReadI32(record + 148);
    frameRate = ReadI32(record + 152);
    clipX = ReadI32(record + 156);
    clipY = ReadI32(record + 160);
    // A failure mark saved in the file is dropped, or LoadImage would give up on this picture
    // without trying.
    flags = util::GetU32(record + 164) & ~kFailed;
    sourceFile = ReadI32(record + 168);
    // The frame arithmetic divides by both; a damaged file must not make it undefined.
    if (frameCount == 0 || frameCount == INT32_MIN)
        frameCount = 1;
    // Only the magnitude counts here: a record carries the strip direction in its flags, whereas
    // AddSprite takes it from the sign of the count.
    frameCount = std::abs(frameCount);
    if (frameRate == 0 || frameRate == INT32_MIN)
        frameRate = 1;
    frameRate = std::abs(frameRate);
}

// The result is true in every case, so callers must look at image to learn the outcome. A failure,
// which includes having no Graphics, sets kFailed, and while that is set further calls return at
// once instead of trying the file again.
bool SpriteInstance::LoadImage() {
    if (image || Has(kFailed))
        return true;
    std::string path = imageFile;
    if (Has(kLocalized))
        path = util::ToLower(UIManager::Instance().language + "/" + imageFile);
    Graphics* graphics = Graphics::Instance();
    if (graphics)
        image.reset(graphics->LoadImage(path));
    if (!image) {
        flags |= kFailed;
        return true;
    }
    const float w = float(image->GetWidth());
    const float h = float(image->GetHeight());
    left = 0.0f;
    top = 0.0f;
    // clipX and clipY cut unused pixels off the right and bottom: a width of 128 with clipX 28
    // gives 100 / 128 = 0.78125. The result replaces any coordinates read from a packed record.
    right = w > 0.0f ? (w - float(clipX)) / w : 1.0f;
    bottom = h > 0.0f ? (h - float(clipY)) / h : 1.0f;
    // Swapping makes right - left negative, so GetFrameUV mirrors the frames of a horizontal strip
    // and also counts them from its other end.
    if (Has(kFlipU))
        std::swap(left, right);
    if (Has(kFlipV))
        std::swap(top, bottom);
    return true;
}

// Returns false only on the step that completes a cycle. A loop restarts at 0 and drops the
// excess: 0.45 plus 0.1 against a duration of 0.5 gives 0, not 0.05. Without loop, time stops at
// the duration, later calls change nothing and return true, and a sprite of fewer than two frames
// returns true even on its last step.
bool SpriteInstance::Advance(int& cycles, float& time, float dt, bool loop) const {
    const float duration = Duration();
    if (loop) {
        time += dt;
        if (time < duration)
            return true;
        time = 0.0f;
        ++cycles;
        return false;
    }
    if (time >= duration)
        return true;
    time += dt;
    if (time < duration)
        return true;
    time = duration;
    ++cycles;
    return frameCount < 2;
}

// The size of one frame as a fraction of the screen: a 512 pixel strip of 4 frames on a 1024 wide
// screen gives 512 / (4 x 1024) = 0.125. fabs is needed because flipped sprites have negative
// spans. Without a picture, out keeps its old value.
void SpriteInstance::GetFrameSize(math::Vec2& out) const {
    if (!image)
        return;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const float du = right - left;
    const float dv = bottom - top;
    const float n = float(frameCount > 0 ? frameCount : 1);
    const float iw = float(image->GetWidth());
    const float ih = float(image->GetHeight());
    if (Has(kVertical))
        out = math::Vec2(std::fabs(du * iw / W), std::fabs(dv * ih / (n * H)));
    else
        out = math::Vec2(std::fabs(du * iw / (n * W)), std::fabs(dv * ih / H));
}

void SpriteInstance::GetFrameUV(float time, math::Vec2& uv1, math::Vec2& uv2) const {
    if (!image)
        return;
    const int n = frameCount;
    if (n < 2) {
        uv1 = math::Vec2(left, top);
        uv2 = math::Vec2(right, bottom);
        return;
    }
    const double raw = double(frameRate) * double(time);
    // A time far out of range (a damaged clock) still picks a frame.
    const int64_t frame = std::isfinite(raw) && std::fabs(raw) < 9.0e18 ? int64_t(raw) : 0;
    // Wraps the frame number into 0 to n - 1. With 4 frames at rate 10, time 0.75 gives 7.5, cut
    // to 7, so frame 3. Time -0.25 gives -2, and since % keeps the sign, adding n makes it frame
    // 2.
    int64_t k = frame % n;
    if (k < 0)
        k += n;
    const float du = right - left;
    const float dv = bottom - top;
    const float kf = float(k);
    const float nf = float(n);
    if (Has(kVertical)) {
        uv1 = math::Vec2(left, top + dv * kf / nf);
        uv2 = math::Vec2(right, top + dv * (kf + 1.0f) / nf);
    } else {
        uv1 = math::Vec2(left + du * kf / nf, top);
        uv2 = math::Vec2(left + du * (kf + 1.0f) / nf, bottom);
    }
}

void SpriteInstance::DropLocalizedImage() {
    if (!Has(kLocalized))
        return;
    ForgetImage();
    // The path depends on the current language, so a picture missing in one language deserves a
    // new try in the next.
    flags &= ~kFailed;
}

// The picture is handed over rather than deleted, so plain pointers to it stay valid until the set
// is cleared. The entry is left without one and can load again.
void SpriteInstance::ForgetImage() {
    if (image)
        SpriteSet::Instance().Retire(std::move(image));
}

// ---------------------------------------------------------------------------------------------------
// SpriteSet

SpriteSet& SpriteSet::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<SpriteSet>();
    return *holder;
}

void SpriteSet::ResetForTests() {
    Holder().reset();
}

SpriteSet::SpriteSet() = default;

SpriteSet::~SpriteSet() {
    // The registry goes first because it points into the two entry lists.
    registry.Clear();
    luaEntries.clear();
    packedEntries.clear();
}

void LoadSpriteSetFile(const std::string& file) {
    SpriteSet::Instance().Load(file, true);
}

void SpriteSet::Load(const std::string& file, bool remember) {
    script::StateHolder holder;
    if (!holder.LoadScript(file)) {
        ELOG(MSG_ERROR) << "Unable to load Sprite set " << file << "!";
        return;
    }
    if (remember)
        rememberedFiles.push_back(file);
    // Taken after the push, so it is the index of this file when remembered; otherwise it is that
    // of the last remembered file, or -1 if there is none.
    const int sourceFile = int(rememberedFiles.size()) - 1;

    script::LuaObject sprites;
    holder.GetObject(sprites, "Sprites");
    std::vector<std::string> missing;
    if (sprites.IsTable()) {
        const int count = sprites.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject element = sprites.GetByIndex(i);
            if (!element.IsTable())
                continue;
            std::string spriteName, imageFile;
            script::GetString(spriteName, element, "Name", "");
            script::GetString(imageFile, element, "ImageFile", "");
            const int spriteC = script::GetInt(element, "SpriteC", 0);
            const int frameTime = script::GetInt(element, "FrameTime", 10);
            const bool flipU = script::GetBool(element, "FlipU", false);
            const bool flipV = script::GetBool(element, "FlipV", false);
            const bool force = script::GetBool(element, "Force", false);
            const int clipX = script::GetInt(element, "ClipX", 0);
            const int clipY = script::GetInt(element, "ClipY", 0);
            const bool localized = script::GetBool(element, "Localized", false);

            if (const SpriteInstance* existing = registry.Find(SpriteInstance::CutText(spriteName))) {
                // The text has no closing parenthesis; kept as the log has always read.
                ELOG(MSG_ERROR) << "Duplicate sprite found " << spriteName << "(" << imageFile
                                << "). Already exists as (" << existing->imageFile;
                continue;
            }
            if (spriteC == 0 || spriteName.empty() || imageFile.empty())
                continue;
            SpriteInstance* entry = AddSprite(spriteName, imageFile, spriteC, frameTime, flipU, flipV, clipX,
                                              clipY, force, sourceFile, localized);
            // Duplicates were turned away above, so null here means the picture could not be
            // loaded.
            if (!entry) {
                missing.push_back("Missing Sprite " + spriteName + " : " + imageFile);
                continue;
            }
            if (entry->image) {
                UIManager::Instance().StepLoadingProgress();
                if (force && entry->image->GetSurface())
                    entry->image->GetSurface()->SetPinned(true);
            }
        }
    }
    for (const std::string& line : missing)
        ELOG(MSG_ERROR) << line;
}

SpriteInstance* SpriteSet::AddSprite(const std::string& spriteName, const std::string& imageFile, int spriteC,
                                     int frameTime, bool flipU, bool flipV, int clipX, int clipY, bool force,
                                     int sourceFile, bool localized) {
    const std::string key = SpriteInstance::CutText(spriteName);
    if (registry.Find(key))
        return nullptr;
    auto entry = std::make_unique<SpriteInstance>();
    entry->name = key;
    entry->imageFile = SpriteInstance::CutText(imageFile);
    // The sign of spriteC selects the layout: -4 means 4 frames stacked vertically. INT32_MIN has
    // no positive counterpart, so it is handled before abs.
    entry->frameCount = spriteC == INT32_MIN ? INT32_MAX : std::abs(spriteC);
    entry->frameRate = frameTime == INT32_MIN ? INT32_MAX : std::abs(frameTime);
    entry->clipX = clipX;
    entry->clipY = clipY;
    entry->sourceFile = sourceFile;
    entry->flags = (force ? SpriteInstance::kForce : 0) | (flipU ? SpriteInstance::kFlipU : 0) |
                   (flipV ? SpriteInstance::kFlipV : 0) | (spriteC < 0 ? SpriteInstance::kVertical : 0) |
                   (localized ? SpriteInstance::kLocalized : 0);
    // Only an unforced sprite under deferred loading skips this. A picture that fails here
    // discards the entry before it is registered, while a deferred one stays listed and fails
    // later in Find.
    if (!(deferredLoading && !force)) {
        entry->LoadImage();
        if (!entry->image)
            return nullptr;
    }
    // Stays valid when luaEntries grows, since only the owning pointers move, not the entries.
    SpriteInstance* raw = entry.get();
    registry.Add(key, raw);
    luaEntries.push_back(std::move(entry));
    return raw;
}

bool SpriteSet::LoadPacked(const std::string& file) {
    // Cleared before reading, so a file that cannot be read leaves no sprites registered. The
    // registry has to be emptied before the packed entries it points to.
    Clear();
    packedEntries.clear();
    vfs::FileData data;
    if (!vfs::VFS::Instance().ReadDiskFile(file, data))
        return false;
    return LoadPackedFromMemory(data.GetData(), data.GetSize(), file);
}

bool SpriteSet::LoadPackedFromMemory(const uint8_t* bytes, size_t size, const std::string& file) {
    Clear();
    packedEntries.clear();
    if (!bytes || size < 12)
        return false;
    if (util::GetU32(bytes) != kPackedMagic || util::GetU32(bytes + 4) != kPackedVersion)
        return false;
    const uint32_t count = util::GetU32(bytes + 8);
    // Dividing the room avoids the overflow that multiplying a huge count could cause, and the
    // size test above keeps size - 12 from wrapping. Bytes beyond the last record are ignored.
    if (count > (size - 12) / SpriteInstance::kRecordSize) {
        ELOG(MSG_ERROR) << "Packed sprite set " << file << " holds " << int(count)
                        << " entries but has room for only "
                        << int((size - 12) / SpriteInstance::kRecordSize);
        return false;
    }
    ownsEntries = false;
    packedEntries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<SpriteInstance>();
        entry->ReadRecord(bytes + 12 + size_t(i) * SpriteInstance::kRecordSize);
        SpriteInstance* raw = entry.get();
        packedEntries.push_back(std::move(entry));
        if (!registry.Add(raw->name, raw))
            continue; // the earlier record of the name stays
        if (raw->Has(SpriteInstance::kForce))
            raw->LoadImage();
    }
    return true;
}

SpriteInstance* SpriteSet::Find(const std::string& spriteName) {
    SpriteInstance* entry = registry.Find(SpriteInstance::CutText(spriteName));
    // The entry may still come back without a picture; kFailed makes repeated lookups of a missing
    // file cheap.
    if (entry && deferredLoading && !entry->image)
        entry->LoadImage();
    return entry;
}

void SpriteSet::Clear() {
    registry.Clear();
    // Packed entries are not freed here; the packed loaders drop them right after this call.
    if (ownsEntries)
        luaEntries.clear();
    retired.clear();
}

void SpriteSet::Retire(std::unique_ptr<Image> image) {
    if (image)
        retired.push_back(std::move(image));
}

} // namespace ui
