#pragma once
// The ordered list in which rooms, layouts and mini-games keep their live scene objects. It may own its
// objects, and while deferred it queues additions and removals, so that an object's update may add or
// remove objects of the same list without disturbing the walk. Objects offer GetName, IsDeleted,
// IsActive, GetInputGroup, IsVisible, HitTest, Render and RenderDebugText where the operations that
// use them are called.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/hash.h"
#include "foundation/vec2.h"

namespace hom {

template <typename T> class HOMObjectList {
public:
    explicit HOMObjectList(bool owning = false, size_t reserve = 0) : owning(owning) {
        objects.reserve(reserve);
    }
    ~HOMObjectList() {
        Clear();
        // Objects waiting to be added belong to the list as much as the live ones.
        if (owning) {
            for (T* object : pendingAdds) {
                Destroy(object);
            }
        }
    }
    HOMObjectList(const HOMObjectList&) = delete;
    HOMObjectList& operator=(const HOMObjectList&) = delete;

    void Add(T* object) {
        if (deferDepth > 0) {
            pendingAdds.push_back(object);
        } else {
            objects.push_back(object);
        }
    }

    // While deferred the removal is checked now and carried out at EndDeferred; an object that is only
    // waiting to be added cannot be removed.
    bool Remove(T* object, bool destroy) {
        if (object == nullptr) {
            return false;
        }
        const int index = LastIndexOf(object);
        if (deferDepth > 0) {
            if (index < 0) {
                return false;
            }
            pendingRemovals.emplace_back(object, destroy);
            return true;
        }
        if (index < 0) {
            return false;
        }
        objects.erase(objects.begin() + index);
        if (owning && destroy) {
            Destroy(object);
        }
        return true;
    }

    // Nested passes are counted: the queued changes land when the outermost pass ends.
    void BeginDeferred() { ++deferDepth; }
    void EndDeferred() {
        if (deferDepth == 0 || --deferDepth > 0) {
            return;
        }
        std::vector<T*> adds;
        adds.swap(pendingAdds);
        for (T* object : adds) {
            objects.push_back(object);
        }
        std::vector<std::pair<T*, bool>> removals;
        removals.swap(pendingRemovals);
        for (const auto& removal : removals) {
            Remove(removal.first, removal.second);
        }
    }
    bool IsDeferred() const { return deferDepth > 0; }

    void Clear() {
        std::vector<T*> old;
        old.swap(objects);
        if (owning) {
            for (T* object : old) {
                Destroy(object);
            }
        }
    }

    // Appends every object to out in order; with release the list lets go of them without deleting.
    void CopyTo(std::vector<T*>& out, bool release) {
        out.insert(out.end(), objects.begin(), objects.end());
        if (release) {
            objects.clear();
            objects.shrink_to_fit();
        }
    }

    // Moves every object whose deleted flag is set into out, keeping the order of those that stay.
    template <typename Out> void PurgeDeleted(Out& out) {
        BeginDeferred();
        for (int i = Count() - 1; i >= 0; --i) {
            T* object = objects[size_t(i)];
            if (object != nullptr && object->IsDeleted()) {
                out.Add(object);
                objects.erase(objects.begin() + i);
            }
        }
        EndDeferred();
    }

    void RenderAll(const math::Vec2& offset, float zoom) {
        BeginDeferred();
        for (size_t i = 0; i < objects.size(); ++i) {
            T* object = objects[i];
            if (object != nullptr && object->IsVisible()) {
                object->Render(offset, zoom);
            }
        }
        EndDeferred();
    }

    void RenderDebugTexts(const math::Vec2& offset, float zoom) {
        if (!enabled) {
            return;
        }
        BeginDeferred();
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != nullptr) {
                objects[i]->RenderDebugText(offset, zoom);
            }
        }
        EndDeferred();
    }

    bool IndexOf(const T* object, int& index) const {
        index = LastIndexOf(object);
        return index >= 0;
    }

    // The last object of that name, without regard to case. Names of another length are passed over
    // before any hashing: a scene's start looks up each listed name among hundreds of objects.
    T* FindByName(const std::string& name) const {
        const uint32_t hash = util::HashName(name, true);
        for (int i = Count() - 1; i >= 0; --i) {
            T* object = objects[size_t(i)];
            if (object != nullptr && object->GetName().size() == name.size() &&
                util::HashName(object->GetName(), true) == hash) {
                return object;
            }
        }
        return nullptr;
    }

    // The first object from the back (direction < 0) or the front of that input group under the point.
    // An inactive object of group 0 counts as group 1, so group 0 finds active objects only.
    T* FindAt(const math::Vec2& point, int group, int direction) const {
        return Find(direction, [&](T* object) {
            int objectGroup = object->GetInputGroup();
            if (objectGroup == 0 && !object->IsActive()) {
                objectGroup = 1;
            }
            return objectGroup == group && object->HitTest(point);
        });
    }

    T* FindFirstHit(const math::Vec2& point, int direction) const {
        if (!enabled) {
            return nullptr;
        }
        return Find(direction, [&](T* object) { return object->HitTest(point); });
    }

    int Count() const { return static_cast<int>(objects.size()); }
    bool Empty() const { return objects.empty(); }
    T* At(int index) const { return index >= 0 && index < Count() ? objects[size_t(index)] : nullptr; }
    T* operator[](int index) const { return objects[size_t(index)]; }
    bool OwnsObjects() const { return owning; }
    void SetOwning(bool on) { owning = on; }

    typename std::vector<T*>::const_iterator begin() const { return objects.begin(); }
    typename std::vector<T*>::const_iterator end() const { return objects.end(); }
    // The live objects, for sorting in place.
    std::vector<T*>& Objects() { return objects; }
    const std::vector<T*>& Objects() const { return objects; }
    size_t PendingAddCount() const { return pendingAdds.size(); }
    size_t PendingRemovalCount() const { return pendingRemovals.size(); }

    bool enabled = true;
    // Told of each object the list is about to delete, whichever way it goes, so that whoever keeps a
    // pointer to it can let go first.
    std::function<void(T*)> beforeDestroy;

private:
    void Destroy(T* object) {
        if (beforeDestroy) {
            beforeDestroy(object);
        }
        std::default_delete<T>()(object);
    }

    int LastIndexOf(const T* object) const {
        for (int i = Count() - 1; i >= 0; --i) {
            if (objects[size_t(i)] == object) {
                return i;
            }
        }
        return -1;
    }

    // The objects lie apart on the heap and a room's hover test asks hundreds of them: each one's fields
    // are fetched a few objects ahead of its test (a prefetch of a null or stale pointer does nothing).
    static constexpr int kFetchAhead = 4;

    template <typename Test> T* Find(int direction, Test&& test) const {
        if (direction < 0) {
            for (int i = Count() - 1; i >= 0; --i) {
                if (i >= kFetchAhead) {
                    __builtin_prefetch(objects[size_t(i - kFetchAhead)]);
                }
                T* object = objects[size_t(i)];
                if (object != nullptr && test(object)) {
                    return object;
                }
            }
            return nullptr;
        }
        for (int i = 0; i < Count(); ++i) {
            if (i + kFetchAhead < Count()) {
                __builtin_prefetch(objects[size_t(i + kFetchAhead)]);
            }
            T* object = objects[size_t(i)];
            if (object != nullptr && test(object)) {
                return object;
            }
        }
        return nullptr;
    }

    std::vector<T*> objects;
    std::vector<T*> pendingAdds;
    std::vector<std::pair<T*, bool>> pendingRemovals;
    bool owning;
    int deferDepth = 0;
};

} // namespace hom
