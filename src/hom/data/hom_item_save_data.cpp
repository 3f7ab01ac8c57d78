/*
 * Keeps one record per room item in memory and moves the whole set to and from a save stream. An
 * item's state is copied into its record, changed there flag by flag, or handed back to the item
 * when it is restored. Records are found by the item's save key, and changes made through an item
 * also ask for a save, while dropping a whole room's records does not. The stream holds bare
 * values without field names, so the writing and reading halves must keep the same order and
 * widths.
 */
#include "hom/data/hom_item_save_data.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/game_rms.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_save_fields.h"

namespace hom {

namespace {

// Saves only while the save level stands at its maximum and the store exists; otherwise the change
// stays in the records alone. Callers change the records first, so that a save made here already
// holds the change.
void SaveAtTopLevel() {
    GameRMS* store = GameRMS::Instance();
    if (store != nullptr && HOMGameRMS::GetSaveLevel() == HOMGameRMS::kMaxSaveLevel) {
        store->Save();
    }
}

// The sizes are compared first, which keeps std::equal from reading past the end of b. The casts
// to unsigned char are needed because tolower is undefined for negative values other than EOF.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

HOMItemSaveData::~HOMItemSaveData() = default;

bool HOMItemSaveData::Add(std::unique_ptr<HOMItemSaveRecord> record) {
    // The key is copied so that the set is given a text that does not live inside the record it is
    // taking over.
    const std::string key = record->key;
    return records.Add(key, record);
}

// An item without a record is left as it is. No save follows while the room is loading, which
// spares a save for each item restored on the way in.
void HOMItemSaveData::Restore(HOMSaveableItem& item) {
    if (!item.KeepsState()) {
        return;
    }
    const HOMItemSaveRecord* record = records.Find(item.GetSaveKey());
    if (record == nullptr) {
        return;
    }
    item.ApplySavedRecord(*record);
    if (!item.IsRoomLoading()) {
        SaveAtTopLevel();
    }
}

void HOMItemSaveData::Store(HOMSaveableItem& item) {
    if (!item.KeepsState()) {
        return;
    }
    std::string key = item.GetSaveKey();
    // Hashed once for the look-up and, for a new record, the entry: a find stores its item each time.
    const uint32_t hash = records.Hash(key);
    HOMItemSaveRecord* record = records.FindHashed(hash);
    if (record == nullptr) {
        // A key that does not fit its field would come back from the file as another key.
        if (key.size() > kSaveTextMax) {
            ELOG(MSG_WARNING) << "Item save key too long: " << key.substr(0, 64);
            return;
        }
        auto created = std::make_unique<HOMItemSaveRecord>();
        created->key = std::move(key);
        created->room = item.GetSaveRoomName();
        if (created->room.empty()) {
            created->room = kUnknownRoom;
        }
        // Until the release below, created still owns the record, so a refusal by the set frees it
        // on return.
        if (!records.AddHashed(hash, created.get())) {
            return;
        }
        record = created.release();
    }
    // Key and room stay as they were made.
    std::string key0 = std::move(record->key);
    // CopyToRecord is handed the whole record and may write any field, so both names are moved out
    // before the call and back after it. ForgetRoom removes by the record's own key, which must
    // therefore stay the one it was filed under.
    std::string room0 = std::move(record->room);
    item.CopyToRecord(*record);
    record->key = std::move(key0);
    record->room = std::move(room0);
    SaveAtTopLevel();
}

// Works on the record and leaves the item itself alone, so the saved position, rotation and state
// text keep their values. An item without a record gets one from its current state through Store,
// which also does the saving.
void HOMItemSaveData::SetFlags(const HOMItemFlagRequest& request) {
    if (request.item == nullptr || !request.item->KeepsState()) {
        return;
    }
    HOMItemSaveRecord* record = records.Find(request.item->GetSaveKey());
    if (record == nullptr) {
        Store(*request.item);
        return;
    }
    const std::pair<int, bool*> flags[] = {
        {request.active, &record->active}, {request.visible, &record->visible}, {request.hint, &record->hint},
        {request.glint, &record->glint},   {request.deleted, &record->deleted}, {request.glow, &record->glow},
    };
    // A request with active 0, glow 1 and the rest at -1 clears active, sets glow and leaves the
    // other four flags as saved.
    for (const auto& [value, flag] : flags) {
        if (value >= 0) {
            *flag = value > 0;
        }
    }
    if (!request.cursor.empty()) {
        record->cursor = request.cursor;
    }
    SaveAtTopLevel();
}

void HOMItemSaveData::Forget(HOMSaveableItem& item) {
    if (!item.KeepsState()) {
        return;
    }
    records.Remove(item.GetSaveKey());
    SaveAtTopLevel();
}

void HOMItemSaveData::ForgetRoom(const std::string& room) {
    if (room.empty()) {
        return;
    }
    // The keys are gathered first, because removing entries during the walk would change the set
    // under its iterator. They are copies, since each record's own key goes away with the record.
    std::vector<std::string> keys;
    for (const auto& item : records) {
        if (EqualIgnoringCase(item.second->room, room)) {
            keys.push_back(item.second->key);
        }
    }
    for (const std::string& key : keys) {
        records.Remove(key);
    }
}

bool HOMItemSaveData::WriteRecord(util::AbstractFile& file, const HOMItemSaveRecord& record) {
    for (const std::string* text : {&record.room, &record.cursor})
        if (text->size() > kSaveTextMax)
            ELOG(MSG_WARNING) << "Item record " << record.key << ": a name is cut to " << int(kSaveTextMax)
                              << " bytes: " << text->substr(0, 64);
    if (record.state.size() > kMaxStateLength)
        ELOG(MSG_WARNING) << "Item record " << record.key << ": its state text is cut to "
                          << int(kMaxStateLength) << " bytes: " << record.state.substr(0, 64);
    SaveRecordBytes out;
    out.Text(record.key);
    out.Text(record.room);
    out.Text(record.cursor);
    for (bool flag :
         {record.active, record.visible, record.hint, record.glint, record.deleted, record.glow}) {
        out.U8(flag ? 1 : 0);
    }
    out.F32(record.x);
    out.F32(record.y);
    out.F32(record.rotation);
    // The state with its terminating zero after its length, or a length of 0 alone.
    const size_t length = std::min(record.state.size(), kMaxStateLength);
    if (length == 0) {
        out.U8(0);
    } else {
        // The state "open" is written as 5, its four letters and a 0. The longest state kept, 254
        // bytes, gives 255, the largest value the length byte can hold.
        out.U8(static_cast<uint8_t>(length + 1));
        out.Raw(record.state.data(), length);
        out.U8(0);
    }
    return out.WriteTo(file);
}

bool HOMItemSaveData::Write(util::AbstractFile& file) {
    if (!util::WriteU32(file, kMagic) || !util::WriteU32(file, static_cast<uint32_t>(records.Count()))) {
        return false;
    }
    // In the order of the keys, so that a save written again with nothing changed is the same bytes: the
    // set's own order follows how the records came in.
    std::vector<const HOMItemSaveRecord*> sorted;
    sorted.reserve(records.Count());
    for (const auto& item : records) {
        sorted.push_back(item.second);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const HOMItemSaveRecord* a, const HOMItemSaveRecord* b) { return a->key < b->key; });
    for (const HOMItemSaveRecord* record : sorted) {
        if (!WriteRecord(file, *record)) {
            return false;
        }
    }
    return true;
}

// The fields come in the order WriteRecord puts them out. After a failure the record may be half
// filled, and Read discards it.
bool HOMItemSaveData::ReadRecord(vfs::FileData& reader, HOMItemSaveRecord& record) {
    if (!ReadSaveText(reader, record.key) || !ReadSaveText(reader, record.room) ||
        !ReadSaveText(reader, record.cursor)) {
        return false;
    }
    for (bool* flag :
         {&record.active, &record.visible, &record.hint, &record.glint, &record.deleted, &record.glow}) {
        uint8_t value = 0;
        if (!ReadSaveU8(reader, value)) {
            return false;
        }
        *flag = SaveFlagIsSet(value);
    }
    uint8_t length = 0;
    if (!ReadSaveF32(reader, record.x) || !ReadSaveF32(reader, record.y) ||
        !ReadSaveF32(reader, record.rotation) || !ReadSaveU8(reader, length)) {
        return false;
    }
    record.state.clear();
    if (length > 0) {
        // The length is taken only as far as the stream holds bytes.
        char state[256];
        if (!reader.Read(state, length)) {
            return false;
        }
        // A length byte is at most 255, so the 256-byte buffer holds it. The text ends at its
        // first zero or at length, whichever comes first, so a state without a terminator is read
        // too.
        record.state.assign(state, strnlen(state, length));
    }
    return true;
}

// The magic is checked before the clear, so a stream of another kind leaves the present records
// alone. A failure after that point leaves the records read so far, with the older ones already
// gone.
bool HOMItemSaveData::Read(vfs::FileData& reader) {
    uint32_t magic = 0;
    if (!util::ReadU32(reader, magic) || magic != kMagic) {
        return false;
    }
    records.Clear();
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    // Record by record: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<HOMItemSaveRecord>();
        if (!ReadRecord(reader, *record)) {
            return false;
        }
        Add(std::move(record)); // the first record of a key stays
    }
    return true;
}

} // namespace hom
