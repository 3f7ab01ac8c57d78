/*
 * Builds the elements of a cut-scene video and carries the timeline's values to their visuals. A
 * static factory maps a type name to a maker that gives the new object its starting visual, and
 * reading a table may then replace that visual. SetTime lets the timeline write the continuous
 * values into the object, then applies the stepped ones from a keyframe just entered. Rendering,
 * ticking and most other calls are passed on to the visual, and the object copes with having none.
 * Editing goes the other way: the object's present values are captured into a keyframe of its
 * timeline.
 */
#include "cutscene/vidobj_base.h"

#include <strings.h>

#include "audio/bass_audio.h"
#include "cutscene/video.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"

namespace cutscene {

namespace {

// Every type is the same class; the type only picks the visual a new object starts with.
template <const char* Kind> VideoObject* Make(Video* video) {
    auto* object = new VideoObject(video);
    object->SetVisual(Kind);
    return object;
}

// Named arrays rather than literals, because a string literal can't be a template argument for
// Make.
constexpr char kBiped[] = "biped";
constexpr char kSprite[] = "sprite";
constexpr char kP2D[] = "p2d";
constexpr char kAlphaBiped[] = "alpha_biped";
constexpr char kSoftbody[] = "softbody";

} // namespace

VideoObject::Factory& VideoObject::GetFactory() {
    static Factory factory = [] {
        Factory made;
        made.Register("biped", &Make<kBiped>);
        made.Register("sprite", &Make<kSprite>);
        // Type and visual kind differ here: the object's type is "partsys", while the visual it
        // asks for is "p2d".
        made.Register("partsys", &Make<kP2D>);
        made.Register("alpha_biped", &Make<kAlphaBiped>);
        made.Register("softbody", &Make<kSoftbody>);
        return made;
    }();
    return factory;
}

std::unique_ptr<VideoObject> VideoObject::Create(const std::string& type, Video* video) {
    std::unique_ptr<VideoObject> object = GetFactory().Create(type, video);
    if (!object) {
        ELOG(MSG_ERROR) << "unable to create physics object " << type;
        return nullptr;
    }
    // Kept because Write stores it; Read doesn't restore it.
    object->Type = type;
    return object;
}

void VideoObject::ListTypes(std::vector<std::string>& out) {
    GetFactory().ForEach([&](const Factory::MetaData* record) { out.push_back(record->typeName); });
}

VideoObject::VideoObject(Video* owner) : video(owner), timeline(owner) {}

// Members are destroyed in reverse order of declaration, which would take the timeline before the
// visual.
VideoObject::~VideoObject() {
    // The visual goes first: it may still refer to the object's values.
    visual.reset();
}

VideoVis* VideoObject::SetVisual(const std::string& kind) {
    // The old visual is gone before the new one is made, so an unknown kind leaves the object with
    // no visual.
    visual.reset();
    visual = VideoVis::Create(kind, this);
    return visual.get();
}

void VideoObject::Render(const math::Vec2& viewOffset, float zoom) {
    if (visual && visible)
        visual->Render(viewOffset, zoom);
}

void VideoObject::RenderDebug(const math::Vec2& viewOffset, float zoom) {
    dd::DebugDraw& draw = dd::DebugDraw::Instance();
    draw.AddBox2D(boundsMin, boundsMax, 0xFFFFFFFFu, false);
    if (visual)
        visual->RenderDebug(viewOffset, zoom);
    const auto& keys = timeline.GetKeyframes();
    if (keys.empty())
        return;
    // The motion path, in scene coordinates as stored.
    math::Vec2 previous = timeline.EvaluatePos(float(keys.front()->Frame) / 30.0f);
    // One segment per frame, coloured by its end point: keys at frames 10 and 13 give 10-11, 11-12
    // and 12-13. A single key draws no line.
    for (int frame = keys.front()->Frame + 1; frame <= keys.back()->Frame; ++frame) {
        const float t = float(frame) / 30.0f;
        const math::Vec2 point = timeline.EvaluatePos(t);
        draw.AddLine2D(previous, point, timeline.EvaluateColor(t), false);
        previous = point;
    }
}

bool VideoObject::Tick(float dt) {
    return visual ? visual->Tick(dt) : true;
}

void VideoObject::SetTime(float t) {
    // Image, visibility, flip and blending change only when a keyframe is entered and hold their
    // values until the next one.
    if (VideoKeyframe* key = timeline.Evaluate(lastTime, t, this)) {
        SetImage(key->Image);
        visible = key->IsVisible;
        flipped = key->IsFlipped;
        additive = key->IsAdditive;
        if (!key->TriggerSound.empty())
            audio::BassAudio::Instance().PlaySound(key->TriggerSound, 1.0f);
        if (!key->TriggerEvent.empty() && video)
            video->OnTrigger(this, key);
    }
    // The next call looks for keyframes from here on, so this must follow Evaluate, which needs
    // the old time.
    lastTime = t;
}

void VideoObject::SetImage(const std::string& name) {
    // Names differing only in case count as the same image, which spares the visual a needless
    // change.
    if (visual && strcasecmp(name.c_str(), visual->GetImageName().c_str()) != 0)
        visual->SetImage(name);
}

void VideoObject::Stop() {
    if (visual)
        visual->Stop();
}

void VideoObject::Renew() {
    if (visual)
        visual->Renew();
}

void VideoObject::Rewind() {
    if (visual)
        visual->Rewind();
}

bool VideoObject::HitTest(const math::Vec2& point) {
    if (visual)
        return visual->HitTest(point);
    // Without a visual the box is centred on Pos, edges included, and rotation is ignored. Size
    // 0.1 at scale 2 reaches 0.1 to each side.
    const math::Vec2 h = Size * scale * 0.5f;
    return Pos.x - h.x <= point.x && point.x <= Pos.x + h.x && Pos.y - h.y <= point.y &&
           point.y <= Pos.y + h.y;
}

void VideoObject::AssignNewID() {
    // Cleared first, so that this object no longer holds its old number while a free one is
    // sought.
    ID = -1;
    ID = video ? video->GetObjects().NextFreeID() : 0;
}

void VideoObject::Read(const script::LuaObject& table) {
    if (!table.IsTable())
        return;
    ID = script::GetInt(table, "ID", -1);
    // A missing or negative ID gets a fresh one.
    if (ID < 0)
        AssignNewID();
    script::GetString(Name, table, "Name", "");
    script::GetVec2(Pos, table, "Pos", math::Vec2(0.0f, 0.0f));
    script::GetVec2(Size, table, "Size", math::Vec2(0.0f, 0.0f));
    CanClick = script::GetBool(table, "CanClick", false);
    CanMask = script::GetBool(table, "CanMask", true);
    std::string kind;
    script::GetString(kind, table, "Vis", "");
    SetVisual(kind);
    if (visual) {
        std::string image;
        script::GetString(image, table, "VisImage", "");
        // Goes straight to the visual, without the name comparison in the object's own SetImage.
        visual->SetImage(image);
        // Only ever switched on, since the visual was just created with Mask false.
        if (script::GetBool(table, "Mask", false))
            visual->Mask = true;
    }
    timeline.Read(table);
    ReadExtra(table);
}

void VideoObject::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", Type);
    writer.WriteString("Name", Name);
    writer.WriteInt("ID", ID);
    writer.WriteVec2("Pos", Pos);
    writer.WriteVec2("Size", Size);
    writer.WriteInt("CanClick", CanClick ? 1 : 0);
    writer.WriteInt("CanMask", CanMask ? 1 : 0);
    if (visual) {
        writer.WriteString("Vis", visual->GetKind());
        writer.WriteString("VisImage", visual->GetImageName());
        writer.WriteInt("Mask", visual->Mask ? 1 : 0);
    }
    timeline.Write(writer);
    WriteExtra(writer);
    writer.EndTable(true);
}

// Leaves Frame, Sort and both triggers alone, so recapturing an existing keyframe keeps its sound
// and event.
void VideoObject::CaptureKeyframe(VideoKeyframe& keyframe) const {
    keyframe.Pos = Pos;
    keyframe.Scale = scale;
    // The packed colour has alpha in the top byte, then red, green and blue: 0x80FF0000 gives red
    // 1, green and blue 0, alpha about 0.5.
    keyframe.Color = math::Color(float(color >> 16 & 0xFF) / 255.0f, float(color >> 8 & 0xFF) / 255.0f,
                                 float(color & 0xFF) / 255.0f, float(color >> 24 & 0xFF) / 255.0f);
    keyframe.IsVisible = visible;
    keyframe.IsAdditive = additive;
    keyframe.Rotation = rotation;
    keyframe.IsFlipped = flipped;
    if (visual)
        keyframe.Image = visual->GetImageName();
}

void VideoObject::SetKeyframe(int frame) {
    for (const auto& key : timeline.GetKeyframes()) {
        if (key->Frame == frame) {
            CaptureKeyframe(*key);
            // The key was changed in place, so the curves made from the keyframes have to be built
            // again.
            timeline.Rebuild();
            return;
        }
    }
    auto key = std::make_unique<VideoKeyframe>();
    key->Color = math::Color(0.0f, 0.0f, 0.0f, 0.0f);
    key->Sort = 1;
    key->Frame = frame;
    CaptureKeyframe(*key);
    timeline.AddKeyframe(std::move(key));
}

// Matches the video's current frame exactly. The index is written only on a hit, and the keyframe
// returned still belongs to the timeline.
VideoKeyframe* VideoObject::FindKeyframeAtCurrentFrame(int* index) const {
    if (!video)
        return nullptr;
    const int frame = video->GetFrame();
    const auto& keys = timeline.GetKeyframes();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i]->Frame == frame) {
            if (index)
                *index = int(i);
            return keys[i].get();
        }
    }
    return nullptr;
}

} // namespace cutscene
