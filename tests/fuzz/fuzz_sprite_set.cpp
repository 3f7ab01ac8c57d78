// fuzz-libs: ui
// The packed sprite-set reader on arbitrary bytes, then the frame geometry of every entry it kept.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "ui/sprite_set.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::SpriteSet& set = ui::SpriteSet::Instance();
    set.LoadPackedFromMemory(data, size, "fuzz.bin");
    if (size >= 12 && size_t(set.GetCount()) > (size - 12) / ui::SpriteInstance::kRecordSize) {
        __builtin_trap(); // more entries than records in the input
    }
    for (int i = 0; i < set.GetCount(); ++i) {
        ui::SpriteInstance* entry = set.GetAt(i);
        if (!entry || entry->name.size() > 63 || entry->imageFile.size() > 63 || entry->frameCount <= 0 ||
            entry->frameRate <= 0) {
            __builtin_trap();
        }
        int cycles = 0;
        float time = 0.0f;
        entry->Advance(cycles, time, 0.25f, true);
        entry->Advance(cycles, time, 0.25f, false);
    }
    return 0;
}
