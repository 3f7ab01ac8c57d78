/*
 * Declares three screen classes with the same shape: a static Instance, virtual Open and Close, a
 * protected Build and a virtual panel name. The chapter menu opens with no argument, the page
 * screen takes a chapter id, and the image view takes the position of a thumbnail. Each keeps its
 * panel and widgets as raw pointers that its defaulted destructor does not free, so the widgets'
 * lifetime is settled elsewhere. Clicks arrive through private static handlers.
 */
#pragma once
// The strategy guide opened from the pause menu: a menu of chapter thumbnails, the pages of one chapter
// with text lines and screenshot thumbnails, and a full-size view of a page's thumbnails.
#include <string>
#include <vector>

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
class UIListWidget;
} // namespace ui

// A forward declaration is enough here because steps are held by pointer only; code that reads a
// step's fields needs the full definition.
struct StrategyStepInfo;

class MORVStrategyUI {
public:
    static MORVStrategyUI& Instance();
    // Tests only: the three screens are made again on next use.
    static void ResetForTests();

    MORVStrategyUI();
    virtual ~MORVStrategyUI() = default;
    // A copy would hold the same widget pointers as the original, so copying is ruled out for all
    // three screens.
    MORVStrategyUI(const MORVStrategyUI&) = delete;
    MORVStrategyUI& operator=(const MORVStrategyUI&) = delete;

    virtual void Open();
    virtual void Close();
    // Virtual, like Open, Close and Build, so that a derived class can put another panel behind
    // the same screen.
    virtual std::string GetPanelName() const { return "strategy_guide_menu"; }

    ui::UIWidget* GetPanel() const { return panel; }
    const std::vector<ui::UIWidget*>& GetThumbnails() const { return thumbnails; }

protected:
    virtual void Build();

private:
    // The handlers are static so that they fit a plain function pointer; they have no this, and an
    // instance can reach them only through object.
    static void OnBack(void* object, int event, ui::UIWidget* widget);
    static void OnThumbnail(void* object, int event, ui::UIWidget* widget);

    ui::UIWidget* panel = nullptr;
    // Plain pointers without ownership: they are usable only while the widgets they point to
    // exist.
    std::vector<ui::UIWidget*> thumbnails;
};

class MORVStrategyUISteps {
public:
    static MORVStrategyUISteps& Instance();

    MORVStrategyUISteps();
    virtual ~MORVStrategyUISteps() = default;
    MORVStrategyUISteps(const MORVStrategyUISteps&) = delete;
    MORVStrategyUISteps& operator=(const MORVStrategyUISteps&) = delete;

    virtual void Open(const std::string& chapterID);
    virtual void Close();
    // Fills the current page.
    virtual void Show();
    virtual std::string GetPanelName() const { return "strategy_guide_steps"; }

    void NextPage();
    void PreviousPage();

    const std::string& GetChapterID() const { return chapterID; }
    int GetPage() const { return currentPage; }
    int GetPageCount() const { return pageCount; }
    // Returns the member itself, not a copy, so a caller that keeps the reference sees later
    // changes to the list.
    const std::vector<const StrategyStepInfo*>& GetThumbSteps() const { return thumbSteps; }
    const std::vector<ui::UIWidget*>& GetThumbnails() const { return thumbnails; }
    ui::UIWidget* GetPanel() const { return panel; }

protected:
    virtual void Build();

private:
    static void OnBack(void* object, int event, ui::UIWidget* widget);
    static void OnPrevious(void* object, int event, ui::UIWidget* widget);
    static void OnNext(void* object, int event, ui::UIWidget* widget);
    static void OnThumbnail(void* object, int event, ui::UIWidget* widget);

    std::string chapterID;
    ui::UIWidget* panel = nullptr;
    ui::UIWidget* backButton = nullptr;
    ui::UIWidget* thumbsParent = nullptr;
    ui::UIListWidget* list = nullptr;
    ui::UIWidget* pageNumber = nullptr;
    ui::UIWidget* chapterText = nullptr;
    ui::UIWidget* previousButton = nullptr;
    ui::UIWidget* nextButton = nullptr;
    std::vector<ui::UIWidget*> thumbnails;
    // The steps are borrowed and read-only; whatever owns them must outlive their stay in this
    // list.
    std::vector<const StrategyStepInfo*> thumbSteps;
    // Pages count from 1, so a screen that has not been opened yet reads as page 1 of 1.
    int currentPage = 1;
    int pageCount = 1;
    bool titleSet = false;
};

class MORVStrategyUIImage {
public:
    static MORVStrategyUIImage& Instance();

    MORVStrategyUIImage();
    virtual ~MORVStrategyUIImage() = default;
    MORVStrategyUIImage(const MORVStrategyUIImage&) = delete;
    MORVStrategyUIImage& operator=(const MORVStrategyUIImage&) = delete;

    // index: 1-based among the current page's thumbnails.
    virtual void Open(int index);
    virtual void Close();
    virtual void Show();
    virtual std::string GetPanelName() const { return "strategy_guide_image"; }

    // The full-size picture of a thumbnail: its name cut before the last "_".
    static std::string FullPicture(const std::string& thumbnail);

    int GetIndex() const { return index; }
    int GetCount() const { return count; }
    ui::UIWidget* GetPanel() const { return panel; }

protected:
    virtual void Build();

private:
    static void OnPrevious(void* object, int event, ui::UIWidget* widget);
    static void OnNext(void* object, int event, ui::UIWidget* widget);
    static void OnPanel(void* object, int event, ui::UIWidget* widget);

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* image = nullptr;
    ui::UIWidget* previousButton = nullptr;
    ui::UIWidget* nextButton = nullptr;
    int index = 1;
    // Before the first opening index is 1 while count is 0, so index must not be taken as a valid
    // position without looking at count.
    int count = 0;
};
