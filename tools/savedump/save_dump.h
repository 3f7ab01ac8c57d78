#pragma once
// Reads a game save file field by field, independently of the store that wrote it: the fixed block's
// options and profiles, then the framework's blocks (profile data with sub-games, rooms, inventories,
// journals and item records; keywords; mini-game records; tutorial step). The game's layout is assumed:
// every sub-game carries a journal block and the mini-game block is present.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace savedump {

// Where the blocks lie, in bytes from the start of the file; 0 for a block that was not reached.
struct Layout {
    size_t profileBlock = 0;
    size_t firstProfile = 0;
    size_t firstProfileEnd = 0;
    size_t keywordBlock = 0;
    size_t minigameBlock = 0;
    size_t tutorialBlock = 0;
    size_t end = 0;
    bool complete = false;
};

// The file's checksum: the name hash over its bytes with the checksum field taken as zero.
uint32_t Checksum(const std::vector<uint8_t>& file);
// Stores the checksum, so that the file passes the store's first test.
void Seal(std::vector<uint8_t>& file);

// Appends the dump to out; false, with a line naming the field and its offset, at the first field that
// does not read. The layout is filled as far as the walk got.
bool Dump(const std::vector<uint8_t>& file, std::string& out, Layout* layout = nullptr);

struct Fixture {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Damaged, sealed copies of a good file: its profile block cut short, a wrong profile block magic, a
// mini-game record of an unknown kind, and eight profiles. False (with the reason) when the good file
// does not dump whole.
bool MakeFixtures(const std::vector<uint8_t>& good, std::vector<Fixture>& out, std::string& error);

// The save-store fuzz target's tail form of a file: the mode byte, then the file's framework tail.
std::vector<uint8_t> FuzzSeed(const std::vector<uint8_t>& file);

} // namespace savedump
