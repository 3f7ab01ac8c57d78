// Handlers bound through a binding owner: they end with the owner, leave alone what others bound since,
// and survive neither side going first.
#include <gtest/gtest.h>

#include <memory>

#include "ui/ui_bindings.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

namespace {

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override { ui_test::ResetUi(); }
    void TearDown() override { ui::UIManager::ResetForTests(); }

    static void Count(void* counter, int, ui::UIWidget*) { ++*static_cast<int*>(counter); }
    static void Other(void*, int, ui::UIWidget*) {}

    // A button in a panel, as a loaded panel holds its buttons.
    std::unique_ptr<ui::UIWidget> Panel(ui::UIWidget*& button) {
        auto panel = std::make_unique<ui::UIWidget>(nullptr, "panel");
        auto child = std::make_unique<ui::UIWidget>(nullptr, "button");
        button = child.get();
        panel->AddChild(child);
        return panel;
    }

    int presses = 0;
};

TEST_F(BindingTest, AHandlerEndsWithItsOwner) {
    ui::UIWidget* button = nullptr;
    auto panel = Panel(button);
    std::unique_ptr<ui::UIWidget> copy;
    {
        ui::UIBindings owner;
        owner.Bind(button, ui::kEventLmbRelease, &presses, &Count);
        EXPECT_TRUE(owner.IsBound(button, ui::kEventLmbRelease));
        button->FireEvent(ui::kEventLmbRelease);
        EXPECT_EQ(presses, 1);
        // A copy of the button holds the handler too.
        copy = button->Clone();
        EXPECT_TRUE(copy->callbacks[ui::kEventLmbRelease].IsBound());
        // The owner goes without being told to let go.
    }
    for (ui::UIWidget* widget : {button, copy.get()}) {
        EXPECT_FALSE(widget->callbacks[ui::kEventLmbRelease].IsBound()) << widget->name;
        widget->FireEvent(ui::kEventLmbRelease);
    }
    EXPECT_EQ(presses, 1);
}

TEST_F(BindingTest, WhatOthersBoundSinceStays) {
    ui::UIWidget* button = nullptr;
    auto panel = Panel(button);
    ui::UIBindings first;
    ui::UIBindings second;
    first.Bind(button, ui::kEventLmbRelease, &presses, &Count);
    second.Bind(button, ui::kEventLmbRelease, nullptr, &Other);
    EXPECT_FALSE(first.IsBound(button, ui::kEventLmbRelease));
    first.Unbind(button, ui::kEventLmbRelease);
    first.Clear();
    EXPECT_EQ(button->callbacks[ui::kEventLmbRelease].function, &Other);
    // A handler set directly on the widget is left alone too.
    second.Clear();
    first.Bind(button, ui::kEventLmbRelease, &presses, &Count);
    button->SetEventHandler(ui::kEventLmbRelease, ui::UIWidget::EventHandler::Bind(&presses, &Other));
    first.Clear();
    EXPECT_TRUE(button->callbacks[ui::kEventLmbRelease].IsBound());
    // An empty handler unbinds.
    first.Bind(button, ui::kEventLmbClick, &presses, &Count);
    first.Bind(button, ui::kEventLmbClick, ui::UIWidget::EventHandler());
    EXPECT_FALSE(button->callbacks[ui::kEventLmbClick].IsBound());
}

TEST_F(BindingTest, AWidgetFreedFirstIsForgotten) {
    ui::UIWidget* button = nullptr;
    auto panel = Panel(button);
    ui::UIBindings owner;
    owner.Bind(panel.get(), ui::kEventLmbRelease, &presses, &Count);
    owner.Bind(button, ui::kEventLmbRelease, &presses, &Count);
    const ui::UIWidget* was = button;
    panel.reset();
    EXPECT_FALSE(owner.IsBound(was, ui::kEventLmbRelease));
    // Ending now touches no freed widget (the sanitizer build would say so).
    owner.Clear();
}

} // namespace
