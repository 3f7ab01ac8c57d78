#pragma once
// The step-by-step tutorial as the framework sees it: whether the current step pauses the game, blocks
// navigation or lets a target be used, and the framework's tutorial that a game state hosts. The steps
// themselves come with the tutorial's own data; until then a started tutorial ends at once.
#include <string>
#include <vector>

class HOMGameState;

namespace tutorial {

// One step of the tutorial table.
struct TutorialInfo {
    std::string Name;
    std::string Image;
    std::string Message;
    int MessageX = -1;
    int MessageY = -1;
    std::vector<std::string> WhiteList;
    bool PauseGame = false;
    bool BlockNavigation = false;

    // True for an empty list, else when the name is in it (letter case ignored).
    bool Allows(const std::string& name) const;
};

class Tutorial {
public:
    // The running tutorial, or none.
    static Tutorial* Current();

    Tutorial() = default;
    virtual ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    bool IsGamePaused() const { return step && !suspended && step->PauseGame; }
    bool IsNavigationBlocked() const { return step && !suspended && step->BlockNavigation; }
    // Whether the current step lets a room or inventory item of that name be hovered, clicked,
    // sparkled or picked.
    bool IsTargetAllowed(const std::string& name) const;

protected:
    static void SetCurrent(Tutorial* tutorial);

    const TutorialInfo* step = nullptr;
    bool suspended = false;
};

} // namespace tutorial

namespace hom {

class HOMTutorial : public tutorial::Tutorial {
public:
    explicit HOMTutorial(HOMGameState* state);
    ~HOMTutorial() override;

    void Start(const std::string& stepName);
    void Tick(float step);
    void RenderUnderUI() {}
    void RenderOverUI() {}
    bool HasEnded() const { return ended; }
    const std::string& GetStartStep() const { return startStep; }

    HOMGameState* state = nullptr;
    bool ended = false;

private:
    std::string startStep;
};

} // namespace hom
