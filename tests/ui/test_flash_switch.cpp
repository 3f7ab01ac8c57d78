// The UI manager's flash switch starts and stops the SWF driver around device resets.
#include "ui/ui_manager.h"

#include "graphics/flash_driver.h"

#include <gtest/gtest.h>

TEST(UIManagerFlash, DriverOnlyWhileTheSwitchIsOn) {
    ui::UIManager& manager = ui::UIManager::Instance();
    const bool saved = manager.useFlash;

    manager.useFlash = false;
    manager.StartFlash();
    EXPECT_EQ(manager.GetFlashDriver(), nullptr);

    manager.useFlash = true;
    manager.StartFlash();
    FlashDriver* driver = manager.GetFlashDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->player, nullptr) << "no player kit";
    EXPECT_EQ(gameswf::get_sound_handler(), driver->soundHandler.get());
    manager.StartFlash(); // already running: the same driver
    EXPECT_EQ(manager.GetFlashDriver(), driver);

    manager.StopFlash();
    EXPECT_EQ(manager.GetFlashDriver(), nullptr);
    EXPECT_EQ(gameswf::get_sound_handler(), nullptr);
    manager.StopFlash();

    manager.useFlash = saved;
}
