#pragma once
// Saves a bool flag and writes the saved value back when it goes out of scope. Drawing code uses it to
// switch a flag off for the length of one call.

namespace util {

class ScopedRestore {
public:
    explicit ScopedRestore(bool* flag_) : flag(flag_), saved(flag_ != nullptr && *flag_) {}
    // Saves the flag and sets it to value for the scope.
    ScopedRestore(bool* flag_, bool value) : ScopedRestore(flag_) {
        if (flag != nullptr)
            *flag = value;
    }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;
    ~ScopedRestore() { Restore(); }

    void Restore() {
        if (flag != nullptr)
            *flag = saved;
    }

private:
    bool* flag;
    bool saved;
};

} // namespace util
