// fuzz-libs: app hom_data game
// The save store's load path. The first input byte picks the form of the file:
//   bit 0 clear: the rest of the input is the file as it is;
//   bit 0 set: a valid file whose checksum is sealed after the rest of the input is laid over its header
//   (bit 1 clear) or over its tail (bit 1 set), the tail cut after the laid bytes when bit 2 is set;
//   bit 3 saves the loaded store again.
// The sealed forms reach the fixed block and tail readers past the checksum test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "fuzz/fuzz_support.h"
#include "game/morv_game_rms.h"

namespace {

// Nothing reaches the disk on the save paths; only the load reads the file.
class NullFileSystem : public SaveFileSystem {
public:
    bool Create(const std::string&) override { return true; }
    bool Write(const void*, uint32_t) override { return true; }
    bool Sync() override { return true; }
    bool Close() override { return true; }
    bool Link(const std::string&, const std::string&) override { return true; }
    bool Rename(const std::string&, const std::string&) override { return true; }
    bool Remove(const std::string&) override { return true; }
    bool SyncFolder(const std::string&) override { return true; }
};

class FuzzRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;
    bool UseBackups() override { return false; }

protected:
    void ShowPrompt(const std::string&, const std::string&, const std::string&) override {}
    void ShowCorruptSaveMessage(const std::string&, const std::string&) override {}
};

std::string gFolder;
std::vector<uint8_t> gDefaultBlock;
std::vector<uint8_t> gDefaultTail;
FuzzRMS* gStore = nullptr; // kept for the whole run: every load starts with a reset

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/fuzz_saveXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        std::abort();
    }
    gFolder = std::string(buffer.data()) + "/";
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(gFolder, error);
    });
    gStore = new FuzzRMS(gFolder, "fuzz.sav");
    gStore->SetFileSystem(std::make_unique<NullFileSystem>());
    gStore->Reset();
    gStore->AddProfile("ann", "english", "home");
    gStore->GetKeywords().SetValue("shared", false, 3, false);
    gStore->GetKeywords().SetValue("door_open", true, 1, false);
    gStore->AddProfile("ben", "english", "");
    gStore->GetKeywords().SetValue("Chapter", true, 2, false);
    gStore->SetSavedTutorialStep("intro");
    gDefaultBlock.resize(GameRMS::kFixedBlockSize);
    gStore->WriteFixedBlock(gDefaultBlock.data());
    util::MemoryFile tail;
    tail.Open("memory", 0);
    if (!gStore->WriteExtra(tail)) {
        std::abort();
    }
    gDefaultTail.assign(tail.GetBuffer(), tail.GetBuffer() + tail.GetSize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image;
    if (size > 0 && (data[0] & 1) != 0) {
        const uint8_t* laid = data + 1;
        const size_t count = size - 1;
        image = gDefaultBlock;
        std::vector<uint8_t> tail = gDefaultTail;
        if ((data[0] & 2) == 0) {
            std::memcpy(image.data(), laid, std::min<size_t>(count, image.size()));
        } else {
            if (tail.size() < count) {
                tail.resize(count);
            }
            std::memcpy(tail.data(), laid, count);
            if ((data[0] & 4) != 0) {
                tail.resize(count);
            }
        }
        image.insert(image.end(), tail.begin(), tail.end());
        std::memset(image.data() + GameRMS::kChecksumOffset, 0, 4);
        const uint32_t hash = util::HashBytes(image.data(), image.size());
        for (int i = 0; i < 4; ++i) {
            image[GameRMS::kChecksumOffset + i] = static_cast<uint8_t>(hash >> (8 * i));
        }
    } else {
        image.assign(data, data + size);
    }

    FuzzRMS& store = *gStore;
    if (FILE* file = std::fopen(store.GetSavePath().c_str(), "wb")) {
        std::fwrite(image.data(), 1, image.size(), file);
        std::fclose(file);
    }
    store.Load();
    // Whatever was read must be usable and writable again.
    store.GetProfileName();
    store.GetProfileNameAt(0);
    store.GetKeywords().GetValue("key", true, true);
    if (size > 0 && (data[0] & 8) != 0) {
        store.Save();
    }
    return 0;
}
