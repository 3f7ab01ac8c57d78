#pragma once
// The single library of biped animations.
namespace bones {

class BipedLibrary {
public:
    static BipedLibrary& Instance();

    int GetAnimationCount() const { return 0; }

private:
    BipedLibrary();
};

} // namespace bones
