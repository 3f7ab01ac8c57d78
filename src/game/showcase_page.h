#pragma once
// One page of the developer showcase, and the registry of named page makers.
//
// Usage: in a source file of its own under src/game/, derive from showcase::ShowcasePage, override what
// the page needs (Tick, the two render passes around the UI, input) and register it at file scope with
//     SHOWCASE_PAGE(30, "snow", SnowPage);
// Pages are listed by their order number, then by name; a page is made when it is shown and deleted
// when another page is shown or the showcase is left. Input reaches a page after the UI has seen it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"

namespace showcase {

class ShowcasePage {
public:
    virtual ~ShowcasePage() = default;

    // The page is now shown / about to be hidden.
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Tick(float /*dt*/) {}
    // Drawn before the UI panels (backdrops) and after them (what lies over the UI).
    virtual void RenderUnderUI() {}
    virtual void RenderOverUI() {}

    virtual void OnMouseDown(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseUp(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnWheel(int /*direction*/, const math::Vec2& /*pos*/) {}
    // True when the page used the key; the showcase's own keys come first.
    virtual bool OnKeyDown(int /*key*/) { return false; }
};

using PageMaker = std::function<std::unique_ptr<ShowcasePage>()>;

class PageRegistry {
public:
    struct Entry {
        int order = 0;
        std::string name;
        PageMaker make;
    };

    // False when a page of that name is registered already (the first one stays).
    static bool Add(int order, const std::string& name, PageMaker make);
    // Sorted by order, then name.
    static std::vector<Entry> List();
    // The position of the page in List(), or -1.
    static int IndexOf(const std::string& name);
    // Tests: forgets a page the test registered.
    static void RemoveForTests(const std::string& name);

private:
    static std::vector<Entry>& Entries();
};

} // namespace showcase

#define SHOWCASE_PAGE_JOIN2(a, b) a##b
#define SHOWCASE_PAGE_JOIN(a, b) SHOWCASE_PAGE_JOIN2(a, b)
#define SHOWCASE_PAGE(order, name, Class)                                                                    \
    static const bool SHOWCASE_PAGE_JOIN(showcasePageRegistered_, __COUNTER__) =                                \
        ::showcase::PageRegistry::Add((order), (name), [] { return std::make_unique<Class>(); })
