#pragma once
// The strategy guide opened from the pause menu. Its pages come later; until then opening it shows
// nothing and the game goes on.
class MORVStrategyUI {
public:
    static MORVStrategyUI& Instance();
    static void ResetForTests();

    void Open();
    int GetOpenCount() const { return openCount; }

private:
    int openCount = 0;
};
