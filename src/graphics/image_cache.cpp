#include "graphics/image_cache.h"

#include "foundation/log.h"

#include <algorithm>
#include <cstdio>

ImageCachePool::~ImageCachePool() = default;

ImageCache* ImageCachePool::Acquire(int width, int height, int format, const char* file, const char* function,
                                    int line) {
    ImageCache* target = nullptr;
    const char* how = "Reused";
    auto it = std::find_if(freeTargets.begin(), freeTargets.end(), [&](ImageCache* t) {
        return t->GetWidth() == width && t->GetHeight() == height && t->GetFormat() == format;
    });
    if (it != freeTargets.end()) {
        target = *it;
        // A free target kept its object but not its texture: it is made again, empty.
        if (!target->Create(target->GetWidth(), target->GetHeight(), target->GetFormat())) {
            DumpStatus();
            return nullptr;
        }
        freeTargets.erase(it);
        usedTargets.push_back(target);
        target->Clear(0);
    } else {
        target = CreateCache();
        if (!target)
            return nullptr;
        std::unique_ptr<ImageCache> made(target);
        if (!target->Create(width, height, format)) {
            DumpStatus();
            return nullptr;
        }
        owned.push_back(std::move(made));
        how = "New";
        usedTargets.push_back(target);
        peak = std::max<uint32_t>(peak, uint32_t(usedTargets.size() + freeTargets.size()));
    }
    char label[512];
    std::snprintf(label, sizeof label, "[%ix%ix%i] %s : %i (%s) %s", target->GetWidth(), target->GetHeight(),
                  target->GetFormat(), file ? file : "", line, function ? function : "", how);
    target->SetLabel(label);
    return target;
}

void ImageCachePool::Release(ImageCache* target) {
    if (!target)
        return;
    // A target not lent out is not given back twice: it would be lent to two users at once.
    auto it = std::find(usedTargets.begin(), usedTargets.end(), target);
    if (it == usedTargets.end())
        return;
    // Nothing draws from a free target until it is lent again, and then it starts cleared: its texture
    // goes now rather than stay resident for a later borrower.
    target->Release();
    freeTargets.push_back(target);
    usedTargets.erase(it);
}

void ImageCachePool::DumpStatus() const {
    ELOG(MSG_ERROR) << "Render Cache status";
    ELOG(MSG_ERROR) << "Used : " << int(usedTargets.size());
    ELOG(MSG_ERROR) << "Free : " << int(freeTargets.size());
    ELOG(MSG_ERROR) << "Peak : " << peak;
    ELOG(MSG_ERROR) << "Render targets: ";
    for (size_t i = 0; i < usedTargets.size(); ++i)
        ELOG(MSG_ERROR) << "Target #" << int(i) << " : " << usedTargets[i]->GetLabel();
}

void ImageCachePool::ReleaseAll() {
    for (ImageCache* t : usedTargets)
        t->Release();
    for (ImageCache* t : freeTargets)
        t->Release();
}

void ImageCachePool::RestoreAll() {
    for (ImageCache* t : usedTargets)
        t->Restore();
    for (ImageCache* t : freeTargets)
        t->Restore();
}

void ImageCachePool::Reserve(int count, int width, int height, int format) {
    std::vector<ImageCache*> taken;
    for (int i = 0; i < count; ++i)
        taken.push_back(
            Acquire(width, height, format, "graphics/image_cache", "ImageCachePool::Reserve", 79));
    for (ImageCache* t : taken)
        Release(t);
}
