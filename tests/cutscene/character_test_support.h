#pragma once
// Shared by the character and dialog tests: a scratch game folder with character files written on the
// spot, and the character database, actor factory and file system fresh for each test.
#include <gtest/gtest.h>

#include <string>

#include "cutscene/actor.h"
#include "cutscene/character.h"
#include "foundation/random.h"
#include "foundation/vfs.h"
#include "ui/ui_test_support.h"

namespace cutscene_test {

using graphics_test::LogCapture;

class CharacterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::ResetUi();
        ui::SpriteSet::Instance().Clear();
        // Entries keep the pictures the tests give them, without a renderer.
        ui::SpriteSet::Instance().deferredLoading = true;
        vfs::VFS::ResetForTests();
        cutscene::CharacterDatabase::ResetForTests();
        cutscene::ActorFactory::ResetForTests();
        util::SeedRand(1);
    }
    void TearDown() override {
        cutscene::CharacterDatabase::ResetForTests();
        cutscene::ActorFactory::ResetForTests();
        ui::SpriteSet::Instance().Clear();
        ui::SpriteSet::Instance().deferredLoading = false;
        vfs::VFS::ResetForTests();
    }
    void WriteCharacter(const std::string& name, const std::string& text) const {
        dir.Write("character/" + name + ".lua", text);
    }
    cutscene::CharacterDatabase& Database() const { return cutscene::CharacterDatabase::Instance(); }

    ui_test::ScratchDir dir;
    LogCapture log;
};

} // namespace cutscene_test
