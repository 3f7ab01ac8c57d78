#include "cutscene/tutorial.h"

#include "foundation/hash.h"

namespace tutorial {

namespace {
Tutorial* gCurrent = nullptr;

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::HashName(a, true) == util::HashName(b, true);
}
} // namespace

bool TutorialInfo::Allows(const std::string& name) const {
    if (WhiteList.empty())
        return true;
    for (const std::string& allowed : WhiteList)
        if (SameNoCase(allowed, name))
            return true;
    return false;
}

Tutorial* Tutorial::Current() {
    return gCurrent;
}

void Tutorial::SetCurrent(Tutorial* tutorial) {
    gCurrent = tutorial;
}

Tutorial::~Tutorial() {
    if (gCurrent == this)
        gCurrent = nullptr;
}

bool Tutorial::IsTargetAllowed(const std::string& name) const {
    return !step || suspended || step->Allows(name);
}

} // namespace tutorial

namespace hom {

HOMTutorial::HOMTutorial(HOMGameState* owner) : state(owner) {}

HOMTutorial::~HOMTutorial() = default;

void HOMTutorial::Start(const std::string& stepName) {
    startStep = stepName;
    // No tutorial steps in this build: the tutorial ends on its first tick.
}

void HOMTutorial::Tick(float) {
    ended = true;
}

} // namespace hom
