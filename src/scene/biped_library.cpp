/*
 * Fills a named set of skeletal animations and writes them back in binary form. The first Instance
 * call tries the archive, then the folders if the archive is missing or refused. Archive entries
 * and loose binary files both end in LoadAnimationFile, while scripts go through a Lua state into
 * ReadLuaAnimation; each builds a whole animation before adding it to the set. A name already in
 * the set is kept, so load order decides which source wins. The writers mirror the readers field
 * by field, so a change to one layout needs the same change in the other.
 */
#include "scene/biped_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/byte_order.h"
#include "foundation/directory_list.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/vfs.h"
#include "ui/ui_manager.h"

namespace bones {

namespace {

// Instance and ResetForTests share this one pointer; as a function-local static it is made on
// first use.
std::unique_ptr<BipedLibrary>& Holder() {
    static std::unique_ptr<BipedLibrary> library;
    return library;
}

// Binary animations loaded by the process; every tenth advances the loading bar.
int g_binaryLoaded = 0;

// Without a current UI manager this does nothing, so a library can also be filled where no UI
// exists.
void StepLoadingBar() {
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->StepLoadingProgress();
}

// Reads fixed little-endian fields from bytes it does not own; a read past the end yields zeros and
// marks the reader as short.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    size_t Remaining() const { return size - position; }
    bool Short() const { return shortRead; }
    bool Bytes(void* out, size_t count) {
        // Compared with what is left rather than by adding to the position, so a huge count cannot
        // wrap. A field is read whole or not at all: a short read zeroes it and moves to the end,
        // so later fields read as zeros too.
        if (count > Remaining()) {
            std::memset(out, 0, count);
            position = size;
            shortRead = true;
            return false;
        }
        std::memcpy(out, data + position, count);
        position += count;
        return true;
    }
    int32_t I32() {
        uint8_t b[4];
        Bytes(b, 4);
        return int32_t(util::GetU32(b));
    }
    uint32_t U32() {
        uint8_t b[4];
        Bytes(b, 4);
        return util::GetU32(b);
    }
    // Reads where the caller points, without moving the position or checking the range; the caller
    // must have two bytes there.
    int16_t I16(const uint8_t* p) const { return int16_t(util::GetU16(p)); }
    // A 64-byte text field: up to its terminator (or all 64 bytes), cut by the 63-character rule.
    std::string Text() {
        // The field may fill all 64 bytes with no terminator, hence the bounded length. A full
        // field then comes out of CutText as its first 63 characters.
        char field[BipedLibrary::kTextField];
        Bytes(field, sizeof field);
        return BipedLibrary::CutText(std::string(field, strnlen(field, sizeof field)));
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool shortRead = false;
};

void AppendI32(std::vector<uint8_t>& out, int32_t value) {
    util::AppendU32(out, uint32_t(value));
}

void AppendText(std::vector<uint8_t>& out, const std::string& text) {
    const std::string kept = BipedLibrary::CutText(text);
    const size_t at = out.size();
    // The new 64 bytes start as zeros and at most 63 are copied over them, so the field always
    // ends in a terminator.
    out.resize(at + BipedLibrary::kTextField, 0);
    std::memcpy(out.data() + at, kept.data(), std::min(kept.size(), BipedLibrary::kTextField - 1));
}

// A float times 1000, truncated, defined for every value.
int32_t Thousandths(float value) {
    const double scaled = double(value) * 1000.0;
    // Only NaN differs from itself; it becomes 0 because the clamp below would let it through to
    // the cast.
    if (!(scaled == scaled))
        return 0;
    // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
    // For example 1.2345 becomes 1234, and 3000000 is held at 2147483647.
    return int32_t(std::clamp(std::trunc(scaled), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// A number from a script as a 16-bit key value: truncated, then kept to 16 bits as the 32-bit build
// did for values that fit in an int.
int16_t ToS16(double value) {
    if (!(value == value))
        return 0;
    // The clamp keeps the cast to int32_t defined; the mask below then wraps instead of
    // saturating, so 40000 becomes -25536.
    const double t = std::trunc(std::clamp(value, -2147483648.0, 2147483647.0));
    return int16_t(uint16_t(uint32_t(int32_t(t)) & 0xFFFFu));
}

} // namespace

std::string BipedLibrary::CutText(const std::string& text) {
    if (text.size() < kTextField)
        return text;
    // The 63 characters that begin 65 before the end; a 64-character text would start before its
    // first character, so the start is held at 0.
    const size_t start = text.size() >= 65 ? text.size() - 65 : 0;
    // A 70-character text starts at 5 and keeps characters 5 to 67, losing the first five and the
    // last two.
    return text.substr(start, kTextField - 1);
}

BipedLibrary& BipedLibrary::Instance() {
    std::unique_ptr<BipedLibrary>& library = Holder();
    if (!library) {
        // Stored before Fill runs, so a call to Instance made while filling gets this same library
        // instead of starting another.
        library.reset(new BipedLibrary());
        library->Fill();
    }
    return *library;
}

// References from an earlier Instance call dangle after this. The binary count restarts too, so
// the loading bar again steps on the tenth file.
void BipedLibrary::ResetForTests() {
    Holder().reset();
    g_binaryLoaded = 0;
}

std::unique_ptr<BipedLibrary> BipedLibrary::MakeEmpty() {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<BipedLibrary>(new BipedLibrary());
}

BipedLibrary::BipedLibrary() : num::NamedSet<BipedAnimation>(true, true) {}

BipedLibrary::~BipedLibrary() = default;

void BipedLibrary::Fill() {
    // The folders are read only if the archive is absent or LoadPak fails. A bad entry inside a
    // readable archive does not bring them in, because ReadPak still returns true.
    if (util::FileIO::Exists(kPakPath) && LoadPak(kPakPath)) {
        ELOG(MSG_INIT) << "Loaded animations from PAK file";
        return;
    }
    LoadFolders();
}

bool BipedLibrary::LoadPak(const std::string& path) {
    util::FileIO file;
    util::MemoryFile memory;
    if (!file.Open(path, util::FILE_BINARY) || !memory.LoadFrom(file)) {
        ELOG(MSG_ERROR) << "Unable to load Pak file " << path;
        return false;
    }
    // The buffer lives only for this call; LoadAnimationFile copies the fields it keeps into the
    // animation.
    return ReadPak(memory.GetBuffer(), memory.GetCapacity());
}

bool BipedLibrary::ReadPak(const uint8_t* bytes, size_t size) {
    Reader reader(bytes, size);
    char magic[4];
    // A buffer too short for the header gives zeros here, so either the checks below refuse it or
    // the count is 0.
    reader.Bytes(magic, 4);
    const uint32_t version = reader.U32();
    const uint32_t count = reader.U32();
    if (std::memcmp(magic, "BGIB", 4) != 0) {
        ELOG(MSG_ERROR) << "Error in PAK File Magic #";
        return false;
    }
    if (version != kPakVersion) {
        ELOG(MSG_ERROR) << "Error in PAK Version #";
        return false;
    }
    // Just past the header: four bytes each of magic, version and count.
    size_t position = 12;
    // The count is only a promise: the entries end where the bytes do.
    for (uint32_t i = 0; i < count && position < size; ++i) {
        Reader entry(bytes + position, size - position);
        const std::string name = entry.Text();
        const uint32_t declared = entry.U32();
        if (entry.Short())
            break;
        // Steps over the name and the length, 68 bytes. The Short check above has shown they are
        // there, so the subtraction below cannot go under zero.
        position += kTextField + 4;
        // An entry that claims more bytes than are left gets what is left.
        const size_t length = std::min<size_t>(declared, size - position);
        vfs::FileData view;
        // The length is never above the declared 32-bit value, so the cast loses nothing.
        view.Borrow(bytes + position, uint32_t(length));
        LoadAnimationFile(name, view);
        // Advances whether or not the entry was accepted, so one refused animation does not stop
        // those after it.
        position += length;
    }
    return true;
}

void BipedLibrary::LoadAnimationFile(const std::string& path, vfs::FileData& data) {
    const std::string name = vfs::GetBaseName(path);
    // The first animation of a name stays; a later one is logged and dropped before its bytes are
    // parsed.
    if (const BipedAnimation* existing = Find(name)) {
        ELOG(MSG_ERROR) << "+Animation " << path << " already exists as " << existing->name;
        return;
    }
    // Starts at the data's current position, not at its beginning.
    const uint8_t* bytes = data.GetData() + data.GetPosition();
    Reader reader(bytes, data.Remaining());
    char magic[4];
    reader.Bytes(magic, 4);
    const uint32_t version = reader.U32();
    if (reader.Short() || std::memcmp(magic, "bpib", 4) != 0 || version != kAnimationVersion) {
        ELOG(MSG_ERROR) << "+Animation file has invalid magic or version ID";
        return;
    }
    auto animation = std::make_unique<BipedAnimation>();
    animation->name = CutText(name);
    animation->source = CutText(path);
    // Lengths and times are stored as whole thousandths: 1500 is read as 1.5 seconds.
    animation->duration = float(reader.I32()) * 0.001f;
    animation->extentMin.x = float(reader.I32()) * 0.001f;
    animation->extentMin.y = float(reader.I32()) * 0.001f;
    animation->extentMax.x = float(reader.I32()) * 0.001f;
    animation->extentMax.y = float(reader.I32()) * 0.001f;
    const int32_t frames = reader.I32();
    const int32_t boneCount = reader.I32();
    // The counts must fit the bytes that follow: every bone is a record and F frames.
    const uint64_t perBone = kBoneRecordSize + uint64_t(frames < 0 ? 0 : frames) * kFrameSize;
    if (reader.Short() || frames < 0 || boneCount < 0 || uint64_t(boneCount) * perBone > reader.Remaining()) {
        ELOG(MSG_ERROR) << "+Animation file " << path << " is damaged: its bones do not fit its size";
        return;
    }
    animation->frameCount = frames;
    animation->bones.resize(size_t(boneCount));
    for (BipedBone& bone : animation->bones) {
        // The record is taken whole, so the main reader stands at the bone's first key whatever is
        // parsed out of the record.
        uint8_t record[kBoneRecordSize];
        reader.Bytes(record, sizeof record);
        Reader fields(record, sizeof record);
        bone.name = fields.Text();
        bone.id = util::HashName(bone.name, true);
        bone.height = float(fields.I32()) * 0.001f;
        bone.image = fields.Text();
        // The name, height and image take 64 + 4 + 64 = 132 bytes, which puts the two sort values
        // at 132 and 134.
        bone.sortLeft = fields.I16(record + 132);
        bone.sortRight = fields.I16(record + 134);
        // The file holds one frame count for all its bones, so each gets the same number of keys.
        bone.frames.resize(size_t(frames));
        for (BipedFrame& frame : bone.frames) {
            uint8_t key[kFrameSize];
            reader.Bytes(key, sizeof key);
            frame.rotation = int16_t(util::GetU16(key));
            frame.x = int16_t(util::GetU16(key + 2));
            frame.y = int16_t(util::GetU16(key + 4));
            frame.flags = util::GetU16(key + 6);
        }
    }
    // Counted only once a file has parsed, so refused and duplicate files do not move the bar.
    if (++g_binaryLoaded % 10 == 0)
        StepLoadingBar();
    // Copied before the move, after which the animation pointer is null.
    const std::string key = animation->name;
    std::unique_ptr<BipedAnimation> owned = std::move(animation);
    Add(key, owned);
}

void BipedLibrary::LoadLuaAnimation(const std::string& path) {
    const std::string name = vfs::GetBaseName(path);
    // Checked before a Lua state is made, so a script whose name is already loaded costs nothing
    // and is skipped without a log line.
    if (Find(name))
        return;
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "Unable to load biped data " << path << "!";
        if (state)
            script::CloseState(state);
        return;
    }
    {
        // The inner block destroys the table object before CloseState runs, so it does not outlive
        // the state it refers to.
        script::LuaObject table;
        script::GetGlobal(table, state, "AnimationData");
        ReadLuaAnimation(path, table);
    }
    // Each script that runs moves the bar one step, even if its table is then refused; binaries
    // share a step between ten.
    StepLoadingBar();
    script::CloseState(state);
}

void BipedLibrary::ReadLuaAnimation(const std::string& path, const script::LuaObject& table) {
    const std::string name = vfs::GetBaseName(path);
    // Checked again because this can be called directly with a script that has already run.
    if (Find(name) || !table.IsTable())
        return;
    auto animation = std::make_unique<BipedAnimation>();
    animation->name = CutText(name);
    animation->source = CutText(path);
    // Starts inside out so that the first key sets both corners. If no bone has a key, the box
    // stays that way.
    animation->extentMin = math::Vec2(10000.0f, 10000.0f);
    animation->extentMax = math::Vec2(-10000.0f, -10000.0f);
    const int count = table.GetCount();
    animation->bones.resize(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject entry = table.GetByIndex(i);
        // A bad entry leaves a default bone in its slot, so the bones after it keep their indices.
        if (!entry.IsTable())
            continue;
        BipedBone& bone = animation->bones[size_t(i - 1)];
        std::string text;
        script::GetString(text, entry, "Name", "");
        bone.name = CutText(text);
        bone.id = util::HashName(bone.name, true);
        bone.height = script::GetFloat(entry, "Height", 0.0f);
        script::GetString(text, entry, "DefaultImg", "");
        bone.image = CutText(text);
        const int sortLeft = script::GetInt(entry, "DefaultsortL", 0);
        bone.sortLeft = ToS16(sortLeft);
        // Without its own value the right side takes the left one, so a script with only
        // DefaultsortL = 5 gets 5 for both.
        bone.sortRight = ToS16(script::GetInt(entry, "DefaultsortR", sortLeft));
        script::LuaObject frames;
        script::GetField(frames, entry, "Frames");
        const int frameCount = frames.IsTable() ? frames.GetCount() : 0;
        bone.frames.resize(size_t(frameCount));
        for (int k = 1; k <= frameCount; ++k) {
            const script::LuaObject key = frames.GetByIndex(k);
            // A bad key stays at its defaults: zero position and rotation, no visible flag, and no
            // part in the extents.
            if (!key.IsTable())
                continue;
            BipedFrame& frame = bone.frames[size_t(k - 1)];
            math::Vec2 pos;
            script::GetVec2(pos, key, "Pos", math::Vec2(0.0f, 0.0f));
            // In single precision, as the keys were always converted.
            frame.x = ToS16(double(pos.x * 20.0f));
            // A coordinate of 12.34 becomes 246.8, is stored as 246, and reads back as 12.3
            // pixels.
            frame.y = ToS16(double(pos.y * 20.0f));
            float rotation = script::GetFloat(key, "Rot", 0.0f);
            // Adds one turn: -90 becomes 270 and is stored as 2160.
            if (rotation < 0.0f)
                rotation += 360.0f;
            frame.rotation = ToS16(double(rotation * 8.0f));
            frame.flags = script::GetBool(key, "Visible", true) ? BipedFrame::kVisible : 0;
            // The extents use the stored key rather than the script's number, so they include the
            // loss from truncation.
            const math::Vec2 pixels(float(frame.x) * 0.05f, float(frame.y) * 0.05f);
            animation->extentMin.x = std::min(animation->extentMin.x, pixels.x);
            animation->extentMin.y = std::min(animation->extentMin.y, pixels.y);
            animation->extentMax.x = std::max(animation->extentMax.x, pixels.x);
            animation->extentMax.y = std::max(animation->extentMax.y, pixels.y);
        }
        // The longest bone sets the length at a thirtieth of a second per key: bones of 30 and 45
        // keys give 1.5 seconds and 45 frames.
        animation->duration = std::max(animation->duration, float(frameCount) * 0.033333335f);
        animation->frameCount = std::max(animation->frameCount, frameCount);
        if (frameCount == 0)
            ELOG(MSG_WARNING) << "Bone " << bone.name << " in animation " << animation->name
                              << " has no animations!";
    }
    const std::string key = animation->name;
    std::unique_ptr<BipedAnimation> owned = std::move(animation);
    Add(key, owned);
}

void BipedLibrary::LoadFolders() {
    vfs::VFS& files = vfs::VFS::Instance();
    std::vector<std::string> binary;
    files.ListFiles(binary, "anim", "bpp");
    files.ListFiles(binary, "bganim", "bpp");
    // Binaries load before scripts, so where both forms of a name exist the script is skipped.
    for (const std::string& path : binary) {
        vfs::FileData data;
        if (!files.ReadFile(path, data)) {
            ELOG(MSG_ERROR) << "+Unable to load Animation " << path << "!";
            return;
        }
        LoadAnimationFile(path, data);
    }
    std::vector<std::string> scripts;
    files.ListFiles(scripts, "anim", "sbp");
    files.ListFiles(scripts, "bganim", "sbp");
    if (scripts.empty()) {
        // Only when the virtual file system lists no scripts at all are the directories scanned
        // directly.
        for (const char* pattern : {"anim/*.sbp", "bganim/*.sbp"}) {
            util::DirectoryList list;
            list.Scan(pattern);
            for (int i = 0; i < list.GetCount(); ++i)
                scripts.push_back(list.GetPath(i));
        }
    }
    for (const std::string& path : scripts)
        LoadLuaAnimation(path);
}

std::vector<uint8_t> BipedLibrary::WriteAnimation(const BipedAnimation& animation) {
    std::vector<uint8_t> out;
    // Four bytes of magic, the version, five thousandths and two counts make the 36 bytes of
    // kHeaderSize, in the order LoadAnimationFile reads them.
    out.insert(out.end(), {'b', 'p', 'i', 'b'});
    util::AppendU32(out, kAnimationVersion);
    AppendI32(out, Thousandths(animation.duration));
    AppendI32(out, Thousandths(animation.extentMin.x));
    AppendI32(out, Thousandths(animation.extentMin.y));
    AppendI32(out, Thousandths(animation.extentMax.x));
    AppendI32(out, Thousandths(animation.extentMax.y));
    AppendI32(out, animation.frameCount);
    AppendI32(out, int32_t(animation.bones.size()));
    for (const BipedBone& bone : animation.bones) {
        AppendText(out, bone.name);
        AppendI32(out, Thousandths(bone.height));
        AppendText(out, bone.image);
        // The casts keep the bits, so negative values survive: -1 is written as 65535 and read
        // back as -1.
        util::AppendU16(out, uint16_t(bone.sortLeft));
        util::AppendU16(out, uint16_t(bone.sortRight));
        for (const BipedFrame& frame : bone.frames) {
            util::AppendU16(out, uint16_t(frame.rotation));
            util::AppendU16(out, uint16_t(frame.x));
            util::AppendU16(out, uint16_t(frame.y));
            util::AppendU16(out, frame.flags);
        }
    }
    return out;
}

std::vector<uint8_t> BipedLibrary::WritePak() const {
    std::vector<uint8_t> out;
    // An empty library gives no bytes at all, not a header with a count of 0.
    if (Empty())
        return out;
    out.insert(out.end(), {'B', 'G', 'I', 'B'});
    util::AppendU32(out, kPakVersion);
    util::AppendU32(out, uint32_t(Count()));
    for (const auto& entry : *this) {
        const BipedAnimation& animation = *entry.second;
        // Built before anything of the entry is appended, because its length is written ahead of
        // it.
        const std::vector<uint8_t> bytes = WriteAnimation(animation);
        // Only the name goes in, not the source path, so an animation read from an archive has its
        // entry name as its source.
        AppendText(out, animation.name);
        util::AppendU32(out, uint32_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

void BipedLibrary::SavePak(const std::string& path) const {
    // Returns before writing, so an existing file at the path is left as it was.
    if (Empty())
        return;
    const std::vector<uint8_t> bytes = WritePak();
    if (!util::FileIO::WriteWhole(path, bytes.data(), uint32_t(bytes.size())))
        ELOG(MSG_ERROR) << "unable to save Pak file " << path;
}

int BipedLibrary::CountLoadingSteps() {
    util::FileIO file;
    if (file.Open(kPakPath, util::FILE_BINARY)) {
        uint8_t header[12];
        // Only the header is read. The count is capped at 100000, so a damaged one gives at most
        // 10000 steps; an unusable header falls through to counting files.
        if (file.Read(header, sizeof header) && std::memcmp(header, "BGIB", 4) == 0 &&
            util::GetU32(header + 4) == kPakVersion)
            return int(std::min<uint32_t>(util::GetU32(header + 8), 100000u) / 10);
    }
    std::vector<std::string> names;
    vfs::VFS::Instance().ListFiles(names, "anim", "bpp");
    vfs::VFS::Instance().ListFiles(names, "bganim", "bpp");
    // Must follow the stepping in the loaders: 45 binaries and 7 scripts give 4 + 7 = 11 steps.
    int steps = int(names.size()) / 10;
    names.clear();
    vfs::VFS::Instance().ListFiles(names, "anim", "sbp");
    vfs::VFS::Instance().ListFiles(names, "bganim", "sbp");
    if (names.empty()) {
        // The same fallback as in LoadFolders, so the estimate counts the files that would be
        // loaded.
        for (const char* pattern : {"anim/*.sbp", "bganim/*.sbp"}) {
            util::DirectoryList list;
            list.Scan(pattern);
            steps += list.GetCount();
        }
    } else {
        steps += int(names.size());
    }
    return steps;
}

} // namespace bones
