/*
 * Plays a video built from keyframed objects: Load reads them from a Lua script, Tick moves one
 * shared clock and poses them by it, and Render draws them in ID order. SortObjects sets that
 * order and derives the length from the last keyframe, so it must run after objects or keyframes
 * change. Tick also prepares the off-screen mask layer that the following Render puts on the
 * screen. Objects may add or remove others while they are being visited, so such loops sit between
 * BeginWalk and EndWalk, which hold the changes back until the walk is over. An open editor stops
 * the clock.
 */
#include "cutscene/video.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/state_holder.h"
#include "foundation/write_lua.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "scene/editor.h"
#include "scene/vfx_common.h"

namespace cutscene {

// ---------------------------------------------------------------------------------------------------
// Object list

void VideoObjectList::Add(std::unique_ptr<VideoObject> object) {
    if (!object)
        return;
    // Growing the vector during a walk could move its storage under the code that is using it, so
    // the object waits in the queue.
    if (walking > 0)
        pendingAdditions.push_back(std::move(object));
    else
        items.push_back(std::move(object));
}

// During a walk the removal is only queued: the result is true even if the object is not in the
// list, and released stays untouched. Otherwise the object is destroyed, moved into released, or,
// with deleteIt false and no released, left to the caller as a raw pointer that the caller now
// owns.
bool VideoObjectList::Remove(VideoObject* object, bool deleteIt, std::unique_ptr<VideoObject>* released) {
    if (!object)
        return false;
    if (walking > 0) {
        pendingRemovals.push_back({object, deleteIt});
        return true;
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->get() != object)
            continue;
        // Taken out before the erase, so an object that is to be deleted dies only after the list
        // has closed the gap.
        std::unique_ptr<VideoObject> taken = std::move(*it);
        // A reverse iterator's base points one element further on, so the base of the next one is
        // the element just found.
        items.erase(std::next(it).base());
        if (!deleteIt && released)
            *released = std::move(taken);
        else if (!deleteIt)
            (void)taken.release(); // the caller keeps it
        return true;
    }
    return false;
}

void VideoObjectList::Clear() {
    // Objects deleted while the list is emptied find it empty.
    std::vector<std::unique_ptr<VideoObject>> old;
    old.swap(items);
    // The objects are destroyed before the queues are cleared, so whatever their destructors queue
    // is dropped as well, and no queued removal keeps a pointer to a deleted object.
    old.clear();
    pendingAdditions.clear();
    pendingRemovals.clear();
}

// Walks may nest, and only the outermost one applies the queues: with two open, the count goes
// from 2 to 1 and nothing happens, then from 1 to 0 and the changes are made.
void VideoObjectList::EndWalk() {
    if (walking > 0 && --walking == 0)
        ApplyPending();
}

// Call this outside any walk, because it sets the walk count to 0 at the end. Going from the back
// keeps the indices still to be visited valid after an erase, and the raised count queues whatever
// the destructors add or remove.
void VideoObjectList::Prune() {
    ++walking;
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i] && items[i]->IsRemoved())
            items.erase(items.begin() + std::ptrdiff_t(i));
    }
    walking = 0;
    ApplyPending();
}

// Additions go first, so an object both added and removed during one walk is found by its removal.
// Each queue is swapped into a local before use, and the count is 0 so that Remove acts at once
// instead of queueing again.
void VideoObjectList::ApplyPending() {
    walking = 0;
    std::vector<std::unique_ptr<VideoObject>> adds;
    adds.swap(pendingAdditions);
    for (auto& object : adds)
        items.push_back(std::move(object));
    std::vector<Removal> removals;
    removals.swap(pendingRemovals);
    for (const Removal& removal : removals)
        Remove(removal.object, removal.deleteIt);
}

// Gives the smallest ID not in use: 0, 1 and 3 give 2, and an empty list gives 0. Objects still
// waiting in the addition queue are not counted.
int VideoObjectList::NextFreeID() const {
    for (int id = 0;; ++id) {
        const bool used =
            std::any_of(items.begin(), items.end(), [id](const auto& o) { return o->ID == id; });
        if (!used)
            return id;
    }
}

// ---------------------------------------------------------------------------------------------------
// Video

Video::Video() = default;

Video::Video(const std::string& path) : fileName(path) {}

Video::~Video() {
    // The editor goes first because it may still refer to the objects.
    CloseEditor();
    ReleaseMaskTarget();
    // The objects go before the callbacks they might still fire into.
    objects.Clear();
}

void Video::ReleaseMaskTarget() {
    if (maskTarget)
        Graphics::ReleaseRenderTarget(maskTarget);
    maskTarget = nullptr;
}

// Clears the objects and the clock but leaves the file name, the looping flag and the pause as
// they are.
bool Video::Reset() {
    // Nothing of the editor may keep pointing at the objects that go now.
    if (editor)
        editor->OnEditedChange(editor::Editor::EditedChange::Reset);
    selectedObject = nullptr;
    time = 0.0f;
    endReported = false;
    objects.Clear();
    return true;
}

bool Video::Load() {
    return Load(fileName);
}

// Returns false only when the script cannot be run; the video is then empty, since Reset has
// already happened, and keeps its former file name. A script without a VideoObjects table loads as
// an empty video and returns true.
bool Video::Load(const std::string& path) {
    Reset();
    script::StateHolder holder;
    // A bounded run: a damaged file that never returns only stops the load.
    if (!holder.LoadScript(path, script::kScriptInstructionBudget)) {
        ELOG(MSG_ERROR) << "\t Error loading Video system object " << path;
        return false;
    }
    fileName = path;
    script::LuaObject list;
    holder.GetObject(list, "VideoObjects");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            std::string type;
            script::GetString(type, entry, "Type", "");
            std::unique_ptr<VideoObject> object = VideoObject::Create(type, this);
            if (!object)
                continue;
            object->Read(entry);
            // The range can only be checked after Read has filled the timeline. A rejected object
            // is deleted here and the rest of the file still loads.
            if (!object->GetTimeline().FramesInRange()) {
                ELOG(MSG_ERROR) << "Video object " << object->Name << " in " << path
                                << " has a keyframe outside frames 0 to " << kVideoMaxFrame << ": skipped";
                continue;
            }
            objects.Add(std::move(object));
        }
    }
    script::LuaObject settings;
    holder.GetObject(settings, "VideoSettings");
    // Without a settings table both flags keep the values they had.
    if (settings.IsTable()) {
        looping = script::GetBool(settings, "Looping", false);
        loopingAsLoaded = looping;
    }
    // Needed after the last Add: it orders the objects, works out lastFrame and poses them at time
    // 0.
    SortObjects();
    if (editor)
        editor->OnEditedChange(editor::Editor::EditedChange::Reloaded);
    selectedObject = nullptr;
    return true;
}

bool Video::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path))
        return false;
    writer.BeginTable("VideoSettings");
    writer.WriteInt("Looping", looping ? 1 : 0);
    writer.EndTable(false);
    writer.BeginTable("VideoObjects");
    for (const auto& object : objects.Items())
        object->Write(writer);
    writer.EndTable(false);
    return writer.Close();
}

// Rounds up, so only time 0 is frame 0, and a scaled time of 2.1 is already frame 3.
int Video::GetFrame() const {
    return int(std::ceil(time * kVideoFrameScale));
}

// Only moves the clock; the objects follow at the next Tick that is not paused. Clearing
// endReported lets the end be reported again.
void Video::SetTime(float seconds) {
    time = std::clamp(seconds, 0.0f, kMaxTime);
    // NaN passes through clamp unchanged, because every comparison with it is false, so it is
    // caught separately.
    if (std::isnan(time))
        time = 0.0f;
    endReported = false;
}

void Video::SetFrame(int frame) {
    SetTime(float(frame) * kVideoSecondsPerFrame);
}

void Video::Rewind() {
    time = 0.0f;
    endReported = false;
    for (const auto& object : objects.Items())
        object->Rewind();
}

// Drops the callbacks, the editor and the mask target and stops the objects, but keeps the objects
// themselves and the clock.
void Video::Stop() {
    // A video handed back does not keep its editor's panels on the screen.
    CloseEditor();
    triggerCallback = nullptr;
    triggerUser = 0;
    // While firing, the list empties once the pass has ended.
    endCallbacks.Clear();
    ReleaseMaskTarget();
    for (const auto& object : objects.Items())
        object->Stop();
}

// The mask target is acquired again by the next RenderMaskLayer that needs it.
void Video::ReleaseDeviceResources() {
    ReleaseMaskTarget();
    for (const auto& object : objects.Items()) {
        if (VideoVis* visual = object->GetVisual())
            visual->ReleaseResources();
    }
}

int Video::OnTrigger(VideoObject* object, VideoKeyframe* keyframe) {
    return triggerCallback ? triggerCallback(object, keyframe, triggerUser) : 0;
}

void Video::OpenEditor() {
    if (editor)
        return;
    editor = editor::MakeEditor("video", this);
    // The timeline panel opens with it.
    if (editor)
        editor->Activate();
}

void Video::CloseEditor() {
    editor.reset();
}

void Video::Tick(float dt) {
    // The pause outlasts the editor: after it closes, the clock stands still until something
    // clears the flag, such as the space key.
    if (editor)
        paused = true;
    // lastFrame is one past the last keyframe, so a last key on frame 49 gives a length of 50
    // frames. A video without keyframes uses kEmptyLength.
    const float end = lastFrame >= 1 ? float(lastFrame) * kVideoSecondsPerFrame : kEmptyLength;
    if (!objects.Empty() && !editor && !paused) {
        time += dt;
        if (time > end) {
            // Once per pass: a video that stays at its end does not report it again on every tick.
            if (!endReported) {
                endReported = true;
                endCallbacks.Fire(this);
            }
            // Read after the callbacks, so one that changes the looping flag decides what happens
            // at this very end. A loop restarts at exactly 0 and drops the time by which the clock
            // overshot.
            if (looping) {
                for (const auto& object : objects.Items())
                    object->Rewind();
                time = 0.0f;
                // Each pass of a looping video reports its own end.
                endReported = false;
            } else {
                time = end;
            }
        }
        objects.BeginWalk();
        for (int i = 0; i < objects.Count(); ++i)
            objects.At(i)->SetTime(time);
        objects.EndWalk();
    }

    // Worked out afresh on every tick, paused or not, after each object has had its Tick. Render
    // relies on the same flag.
    hasMask = false;
    objects.BeginWalk();
    for (int i = 0; i < objects.Count(); ++i) {
        VideoObject* object = objects.At(i);
        object->Tick(dt);
        if (object->GetVisual() && object->GetVisual()->Mask)
            hasMask = true;
    }
    objects.EndWalk();

    // Drawn once every object has ticked, so the layer holds the poses of this tick.
    if (hasMask)
        RenderMaskLayer();

    objects.BeginWalk();
    for (int i = 0; i < objects.Count(); ++i) {
        if (VideoVis* visual = objects.At(i)->GetVisual())
            visual->PostTick(dt);
    }
    objects.EndWalk();
    // Runs after the last walk has closed, as Prune requires.
    objects.Prune();
    // The timeline panel first, then the editor.
    if (editor)
        editor->Update(dt);
}

// Builds the layer in two kinds of write: mask objects supply its alpha and maskable objects its
// colour, so the colours show only where a mask has left alpha. An object that is both counts as a
// mask.
void Video::RenderMaskLayer() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    if (!maskTarget)
        maskTarget = Graphics::AcquireRenderTarget(vfx::NextPowerOfTwo(int(screen::values.width)),
                                                   vfx::NextPowerOfTwo(int(screen::values.height)), 32,
                                                   "video", "cutscene::Video::Tick", __LINE__);
    // Without a current layer (none to be had, or the device is lost) nothing is drawn and the
    // colour-write mask is not touched.
    if (!maskTarget || !maskTarget->Begin())
        return;
    maskTarget->Clear(0x00000000u);
    // 255 stands for all channels and equals neither 8 nor 7, so the first object drawn sets the
    // state. After that it is set only when the kind changes.
    uint32_t writeMask = 255;
    objects.BeginWalk();
    for (int i = 0; i < objects.Count(); ++i) {
        VideoObject* object = objects.At(i);
        VideoVis* visual = object->GetVisual();
        if (!visual || (!visual->Mask && !object->CanMask))
            continue;
        // Alpha only for the mask objects, red, green and blue only for the maskable ones.
        const uint32_t wanted = visual->Mask ? 8 : 7;
        if (wanted != writeMask) {
            graphics->SetRenderState(gfx::kRsColorWrite, wanted);
            writeMask = wanted;
        }
        // The offset and zoom are those of the previous Render call, since this runs from Tick.
        object->Render(viewOffset, zoom);
    }
    objects.EndWalk();
    // Without this, everything drawn later would still lack some of its channels.
    graphics->SetRenderState(gfx::kRsColorWrite, 255);
    maskTarget->End();
}

// Draws the layer over the whole screen. The target is rounded up to powers of two, so only its
// used part is mapped: a screen 1366 wide in a target 2048 wide ends at about 0.667. The size test
// above the division also rules out dividing by zero.
void Video::DrawMaskLayer() const {
    Graphics* graphics = Graphics::Instance();
    if (!graphics || !maskTarget || maskTarget->GetWidth() <= 0 || maskTarget->GetHeight() <= 0)
        return;
    const math::Vec2 uv(screen::values.Width() / float(maskTarget->GetWidth()),
                        screen::values.Height() / float(maskTarget->GetHeight()));
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), maskTarget->MapTexCoord({0.0f, 0.0f}),
                   maskTarget->MapTexCoord(uv), 0xFFFFFFFFu, vertices);
    maskTarget->Bind(0);
    graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
    // Unbinds the layer, so it is not still set as a texture when it is next drawn into.
    graphics->SetTexture(0, nullptr);
}

// Objects are drawn in list order, later ones on top. With a plain object, a mask and a maskable
// one, the plain object is drawn, then the layer in the mask's place, and the maskable one is
// skipped because the layer already contains it.
void Video::Render(const math::Vec2& offset, float scale) {
    viewOffset = offset;
    zoom = scale;
    bool layerDrawn = false;
    objects.BeginWalk();
    for (int i = 0; i < objects.Count(); ++i) {
        VideoObject* object = objects.At(i);
        VideoVis* visual = object->GetVisual();
        if (!visual)
            continue;
        // The layer stands in for the first mask object; maskable objects show only through it.
        if (visual->Mask && !layerDrawn) {
            layerDrawn = true;
            if (maskTarget) {
                DrawMaskLayer();
                continue;
            }
        }
        if (hasMask && object->CanMask)
            continue;
        object->Render(viewOffset, zoom);
    }
    objects.EndWalk();
    // Keeps any stencil state the objects have set from reaching what is drawn next.
    if (Graphics* graphics = Graphics::Instance())
        graphics->DisableStencil();
    if (editor)
        editor->Render(viewOffset, zoom);
}

void Video::RenderDebug(const math::Vec2& offset, float scale) {
    viewOffset = offset;
    zoom = scale;
    FontManager& fonts = FontManager::Instance();
    fonts.Print(math::Vec2(0.85f, 0.0f), "FRAME %i/%i (%.2f secs)", GetFrame(), lastFrame, double(time));
    if (!editor) {
        fonts.Print(math::Vec2(0.1f, 0.1f), "%s",
                    "F4 to enable/disable keyframe editor\nSpace to start/pause animation\nR to reset "
                    "animation");
        return;
    }
    if (editor->IsPanelVisible())
        return;
    if (selectedObject)
        selectedObject->RenderDebug(viewOffset, zoom);
    std::vector<VideoObject*> under;
    // Turns the pointer from video into screen coordinates: a pointer at 0.5 with zoom 2 and
    // offset 0.1 gives 1.1. The selected object is left out below because it has already been
    // drawn.
    FindObjectsAt(viewOffset + editor->GetPointer() * zoom, under);
    for (VideoObject* object : under)
        if (object != selectedObject && object->editorEnabled)
            object->RenderDebug(viewOffset, zoom);
}

// This and the handlers after it, up to OnKeyHeld, only pass input on to the editor and do nothing
// when none is open.
void Video::OnPress(int button, const math::Vec2& pos) {
    if (editor)
        editor->OnPress(button, pos);
}
void Video::OnMouseDown(int button, const math::Vec2& pos) {
    if (editor)
        editor->OnMouseDown(button, pos);
}
void Video::OnMouseUp(int button, const math::Vec2& pos) {
    if (editor)
        editor->OnMouseUp(button, pos);
}
void Video::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    if (editor)
        editor->OnMouseMove(previous, pos);
}
void Video::OnWheel(int direction, const math::Vec2& pos) {
    if (editor)
        editor->OnWheel(direction, pos);
}
void Video::OnKeyHeld(int key) {
    if (editor)
        editor->OnKeyHeld(key);
}

void Video::OnKeyDown(int key) {
    constexpr int kKeyF4 = 115;
    if (editor) {
        // The editor shows every key to its timeline panel; F4 it leaves to the video.
        editor->OnKeyDown(key);
        if (key == kKeyF4) {
            // Editing may have changed IDs and keyframes, so the order and length are worked out
            // again before the clock goes back to 0.
            CloseEditor();
            SortObjects();
            SetTime(0.0f);
        }
        return;
    }
    if (key == kKeyF4) {
        OpenEditor();
    } else if (key == ' ') {
        paused = !paused;
    } else if (key == 'R') {
        SetTime(0.0f);
        // The objects are posed here directly because Tick does not pose them while the video is
        // paused.
        objects.BeginWalk();
        for (int i = 0; i < objects.Count(); ++i)
            objects.At(i)->SetTime(0.0f);
        objects.EndWalk();
    }
}

bool Video::HitTest(const math::Vec2& point) const {
    for (const auto& object : objects.Items()) {
        if (object->CanClick && object->HitTest(point))
            return true;
    }
    return false;
}

// Goes from the back of the list, so the object drawn on top comes first. Hits are appended and
// out is not cleared.
void Video::FindObjectsAt(const math::Vec2& point, std::vector<VideoObject*>& out) const {
    for (auto it = objects.Items().rbegin(); it != objects.Items().rend(); ++it) {
        if ((*it)->HitTest(point))
            out.push_back(it->get());
    }
}

// The stable sort keeps objects with equal IDs in their present order. Do not call this during a
// walk: it reorders the list at once, and the walk could skip or repeat objects.
void Video::SortObjects() {
    auto& items = objects.Items();
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    lastFrame = 0;
    objects.BeginWalk();
    for (int i = 0; i < objects.Count(); ++i) {
        VideoObject* object = objects.At(i);
        const auto& keys = object->GetTimeline().GetKeyframes();
        if (keys.empty())
            continue;
        // Relies on the keyframes being in frame order: keys on 0, 10 and 24 give 25. Objects
        // without keyframes add nothing to the length.
        lastFrame = std::max(lastFrame, keys.back()->Frame + 1);
        object->SetTime(time);
    }
    objects.EndWalk();
}

// Moves the object one place towards the front, where it is drawn earlier, by trading IDs with its
// neighbour and sorting again: 3 and 5 become 5 and 3. Neighbours with equal IDs stay as they are,
// and so does the first object.
void Video::MoveObjectUp(VideoObject* object) {
    auto& items = objects.Items();
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].get() == object) {
            std::swap(items[i]->ID, items[i - 1]->ID);
            SortObjects();
            return;
        }
    }
}

void Video::MoveObjectDown(VideoObject* object) {
    auto& items = objects.Items();
    // Written as i + 1 because size() - 1 would wrap round to a huge number for an empty list. The
    // last object has no neighbour to trade with and stays.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].get() == object) {
            std::swap(items[i]->ID, items[i + 1]->ID);
            SortObjects();
            return;
        }
    }
}

} // namespace cutscene
