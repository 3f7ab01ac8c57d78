// The sample game from a new profile through its walk-through, played by clicks, drops and keys on the
// things the player sees, found by name as the game lays them out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "graphics/surface.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "playthrough.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using playthrough::Act;
using playthrough::Step;

// From the main menu of a fresh save to the platform with a new profile of the player's own.
const std::vector<Step> kNewProfile = [] {
    std::vector<Step> steps = playthrough::kNewProfileSteps;
    // The menu's labels read on their buttons.
    steps.push_back({Act::kPicture, "main_menu", "shown:main_menu/start_bg"});
    steps.push_back({Act::kWidget, "main_menu/start_bg", "room:rm001"});
    return steps;
}();

// The platform: the opening, the tutorial followed, the pickups, the mirror and the switch box, the cat.
const std::vector<Step> kPlatform = {
    // The slideshow watched page by page, each waiting for the forward arrow: the letter, the moor with the
    // local train clear of the page's text, the dark halt.
    {Act::kWait, "", "page:slide_scene_001;stays:slide_scene_001;shown:story/btn_right"},
    {Act::kWidget, "story/btn_right", "page:slide_scene_001_moor"},
    {Act::kWait, "", "stays:slide_scene_001_moor;shown:story/btn_right"},
    {Act::kPicture, "slide_moor", "page:slide_scene_001_moor"},
    {Act::kWidget, "story/btn_right", "page:slide_scene_001_halt"},
    {Act::kWait, "", "stays:slide_scene_001_halt;shown:story/btn_right"},
    {Act::kWidget, "story/btn_right", "page:-;open:chapterchange"},
    {Act::kPicture, "chapter_card", ""},
    // The card goes by itself; then the tutorial asks.
    {Act::kWait, "", "!open:chapterchange;tutorial:tut_start;popup:YesNo"},
    {Act::kPicture, "rm001", ""},
    {Act::kWidget, "YesNo/YesWidget", "tutorial:tut_note;message"},
    // The note opens the journal, which the tutorial explains while it is open, then the goals drawer, slid
    // out with the story's first goal.
    {Act::kClick, "rm001_note", "journal:open;tutorial:tut_journal;keyword:rm001_note_taken"},
    // The note's page readable, the tutorial's word in front of the journal.
    {Act::kPicture, "journal", "shown:journal/close_btn;message"},
    {Act::kWidget, "journal/right_arrow", ""},
    {Act::kWidget, "journal/close_btn", "journal:closed;tutorial:tut_goals;drawer:open"},
    // The tutorial's word on the goals drawer, in front of the room.
    {Act::kPicture, "goals", "message"},
    {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_take;message"},
    {Act::kClick, "rm001_umbrella", "inventory:umbrella;tutorial:tut_bar"},
    // The bar's note stays, over the bar, until it is clicked.
    {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_use"},
    // Its one use done, the umbrella leaves the hand and the bar: the next click takes the card.
    {Act::kUse, "umbrella>rm001_it006_mirror",
     "keyword:rm001_mirror_broken;tutorial:tut_card;carried:-;!inventory:umbrella"},
    {Act::kClick, "rm001_codecard", "inventory:codecard;tutorial:tut_hint"},
    {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_wait"},
    {Act::kClick, "rm001_switchbox", "open:mg001a"},
    // The note's order.
    {Act::kClick, "sw3", ""},
    {Act::kClick, "sw1", ""},
    {Act::kClick, "sw4", ""},
    {Act::kClick, "sw2", "keyword:mg001a_done;!open:mg001a"},
    // The lamps bring the cat's cut-scene; the red lens lies on the platform once the cat sits.
    {Act::kWait, "", "keyword:rm001_ruvel_appear;keyword:rm001_cat_settled"},
    {Act::kClick, "rm001_lens_red", "inventory:lens"},
    // The signal box is locked until its key is found.
    {Act::kClick, "rm001_exit_up", "room:rm001;tooltip:LOCKED_SIGNALBOX"},
    {Act::kClick, "rm001_exit_left", "room:rm002;tutorial:tut_ho"},
};

// The booking hall: the counter's hidden objects (with five misses once), the poster, the safe by the code
// card, the scale and the press; the journal opened again from its button.
const std::vector<Step> kBookingHall = {
    {Act::kClick, "rm002_counter", "open:ho001a"},
    {Act::kWidget, "tutorial/main_panel", "tutorial:tut_sel"},
    {Act::kPicture, "ho001a", ""},
    {Act::kMiss, "", ""},
    {Act::kMiss, "", ""},
    {Act::kMiss, "", ""},
    {Act::kMiss, "", ""},
    {Act::kMiss, "", "penalty"},
    {Act::kWait, "", "!penalty"},
    // The reward popup hands over the key.
    {Act::kFindListed, "", "popup:GainItem"},
    {Act::kWidget, "GainItem/PromptOK", "!open:ho001a;inventory:rm003_key;keyword:ho001a_done"},
    {Act::kClick, "rm002_poster", "open:mg004a"},
    {Act::kSwapHome, "", "keyword:mg004a_done;!open:mg004a"},
    // The keypad's first opening explains it.
    {Act::kClick, "rm002_safe", "open:mg002a;popup:Prompt"},
    {Act::kWidget, "Prompt/btn_ok", "tutorial:tut_end"},
    // The code on the card.
    {Act::kClick, "safe_7", ""},
    {Act::kClick, "safe_2", ""},
    {Act::kClick, "safe_9", ""},
    {Act::kClick, "safe_5", ""},
    {Act::kClick, "safe_submit", "keyword:mg002a_done;!open:mg002a;popup:GainItem"},
    {Act::kWidget, "GainItem/PromptOK", "inventory:lens;inventory:token;!inventory:codecard"},
    {Act::kClick, "rm002_scale", "open:mg005a"},
    {Act::kBalance, "", "keyword:mg005a_done;!open:mg005a"},
    {Act::kClick, "rm002_oilcan", "inventory:oilcan"},
    {Act::kClick, "rm002_press", "open:mg007a"},
    // Darker three times: the gauge at 3, then the lever.
    {Act::kClick, "cp_up_001", ""},
    {Act::kClick, "cp_up_001", ""},
    {Act::kClick, "cp_up_001", ""},
    {Act::kClick, "cp_lever", "keyword:mg007a_done;popup:GainItem"},
    {Act::kWidget, "GainItem/PromptOK", "!open:mg007a;!popup:GainItem;inventory:form"},
    {Act::kWidget, "game_screen/JournalBtn", "journal:open;tutorial:tut_end"},
    // The goals tab: its title, and the goals readable on their field.
    {Act::kWidget, "journal/goal_thumbnail", "shown:journal/goal_list"},
    {Act::kPicture, "journal_goals", "shown:journal/goal_list"},
    {Act::kWidget, "journal/close_btn2", "journal:closed;tutorial:tut_end"},
    // The goals drawer: its goals clear of the buttons beside it.
    {Act::kWidget, "game_screen/goal_arrow", "drawer:open"},
    {Act::kPicture, "goals_drawer", ""},
    {Act::kWidget, "game_screen/goal_arrow", "drawer:closed"},
};

const std::vector<Step>& kQuit = playthrough::kQuitSteps;

// A new start on the same save: the menu's start button goes on where the player left.
const std::vector<Step> kContinue = {
    {Act::kWidget, "main_menu/start_bg", "room:rm002;profile:Wren"},
};

// The tea room: Ivy and Pip, the dresser's tea things put back, the brew and the wick for it.
const std::vector<Step> kTeaRoom = {
    {Act::kClick, "rm002_exit_down", "room:rm004"},
    {Act::kClick, "rm004_ivy", "dialog:dlg_pip_hello"},
    {Act::kWidget, "dialog/option1", "dialog:dlg_ivy_01"},
    {Act::kPicture, "dialog", "shown:dialog/option2"},
    // "Could Pip spare a lamp wick?"
    {Act::kWidget, "dialog/option2", "dialog:dlg_ivy_wick"},
    {Act::kWidget, "dialog/TextBubble", "dialog:-;keyword:rm004_need_tea"},
    // The dresser says what to do; once every thing is back it closes by itself, the player's bar back.
    {Act::kClick, "rm004_dresser", "open:ho003a;tooltip:HO003A_GOAL"},
    {Act::kUse, "ho003a_cup>ho003a_cup", ""},
    {Act::kUse, "ho003a_saucer>ho003a_saucer", ""},
    {Act::kUse, "ho003a_milkjug>ho003a_milkjug", ""},
    {Act::kUse, "ho003a_sugarbowl>ho003a_sugarbowl", ""},
    {Act::kUse, "ho003a_caddy>ho003a_caddy", ""},
    {Act::kWait, "", "keyword:ho003a_done;!open:ho003a;inventory:form"},
    {Act::kClick, "rm004_stove", "open:mg008a"},
    // Water, tea, milk and sugar, as the card on the wall lists them, each poured into the pot.
    {Act::kClick, "kettle", ""},
    {Act::kClick, "teapot", ""},
    {Act::kClick, "caddy", ""},
    {Act::kClick, "teapot", ""},
    {Act::kClick, "milkjug", ""},
    {Act::kClick, "teapot", ""},
    {Act::kClick, "sugar", ""},
    {Act::kClick, "teapot", "keyword:mg008a_done;popup:GainItem"},
    {Act::kWidget, "GainItem/PromptOK", "!open:mg008a;!popup:GainItem;inventory:flask"},
    {Act::kClick, "rm004_ivy", "dialog:dlg_ivy_tea"},
    {Act::kWidget, "dialog/option1", "dialog:-;inventory:wick;!inventory:flask"},
    // The wick taken up and clicked onto the oil can's slot: the oiled wick goes to the bar, the hand empty.
    {Act::kCombine, "wick>oilcan", "carried:-;inventory:oiled_wick;!inventory:wick;!inventory:oilcan"},
    {Act::kClick, "rm004_exit_up", "room:rm002"},
    {Act::kClick, "rm002_exit_right", "room:rm001"},
    // The key from the counter opens the signal box and is spent.
    {Act::kClick, "rm001_exit_up", "room:rm003;keyword:rm003_unlocked;!inventory:rm003_key"},
};

// The signal box: Wren's last word in the tutorial, the locker's pairs for the last lens, the telegraph,
// the diagram.
const std::vector<Step> kSignalBox = {
    {Act::kWidget, "dialog/option1", "dialog:-;tutorial:-"},
    {Act::kClick, "rm003_locker", "open:ho002a"},
    {Act::kFindPairs, "", "keyword:ho002a_done;popup:GainItem"},
    {Act::kWidget, "GainItem/PromptOK", "!open:ho002a;!popup:GainItem;inventory:lens=3"},
    {Act::kClick, "rm003_telegraph", "open:mg003a"},
    {Act::kRepeatTune, "", "keyword:mg003a_done;!open:mg003a"},
    {Act::kClick, "rm003_diagram", "open:mg006a"},
    // The wagon to the yard, the van into the siding, the engine up to the mail platform.
    {Act::kSlide, "3>4", ""},
    {Act::kSlide, "4>5", ""},
    {Act::kSlide, "2>6", ""},
    {Act::kSlide, "1>2", ""},
    {Act::kSlide, "2>3", "keyword:mg006a_done;!open:mg006a"},
};

// The finale: the lamp lit by the lens set and the oiled wick, the levers, the mail's storyboard watched
// to its end, the closing card, the credits and back to the menu, where the finished story greys the start.
const std::vector<Step> kFinale = {
    // The first of each pair in says what is still wanted.
    {Act::kUse, "lens>rm003_lamp",
     "keyword:rm003_lamp_lenses;!inventory:lens;!keyword:rm003_lamp_lit;tooltip:LAMP_LENSES_IN"},
    {Act::kUse, "oiled_wick>rm003_lamp", "keyword:rm003_lamp_lit;!inventory:oiled_wick"},
    {Act::kUse, "token>rm003_levers",
     "keyword:rm003_levers_token;!inventory:token;story:-;tooltip:LEVERS_TOKEN_IN"},
    {Act::kUse, "form>rm003_levers",
     "keyword:rm003_levers_form;!inventory:form;page:vs_mail_01;story:vid_mail"},
    // Half-way through the mail's video, its page faded in, the train is clear of the bank.
    {Act::kPicture, "video_mail", "story:vid_mail;played:2"},
    // Each page, its video played, waits for the forward arrow: the mail, then the green signal, whose
    // page reads "continue" where the others say skip; back is there from the second page on.
    {Act::kWait, "", "stays:vs_mail_01;story:vid_mail;shown:story/btn_right;!shown:story/btn_left"},
    {Act::kWidget, "story/btn_right", "page:vs_mail_02;story:vid_lamp"},
    {Act::kWait, "", "stays:vs_mail_02;story:vid_lamp;shown:story/btn_right;shown:story/btn_left"},
    {Act::kPicture, "video_lamp", "page:vs_mail_02"},
    {Act::kWidget, "story/btn_right", "story:-;keyword:rm003_mail_seen;card:END_TITLE"},
    {Act::kWidget, "chapter_change/chapter_text",
     "state:credits;integer:24=1;keyword:ho001a_done;keyword:ho002a_done;keyword:ho003a_done;"
     "keyword:mg001a_done;keyword:mg002a_done;keyword:mg003a_done;keyword:mg004a_done;keyword:mg005a_done;"
     "keyword:mg006a_done;keyword:mg007a_done;keyword:mg008a_done;keyword:rm001_ruvel_appear;"
     "keyword:rm004_need_tea"},
    {Act::kWidget, "credits/ReturnWidget", "state:MainMenu;greyed:main_menu/start_bg;integer:24=1"},
    // The start button says the story is done; nothing of the closing card is left over the menu.
    {Act::kPicture, "main_menu_story_done", "shown:main_menu/start_bg"},
};

// What the hint button may name on the walk, and when each of those steps is done: the thing it points at
// in the room, or its text. A hint naming a step done, or nothing, or a thing this table does not know,
// stops the walk.
const std::vector<playthrough::HintMeaning> kHints = {
    // The platform.
    {"rm001_note", "step:rm001_note"},
    {"HINT_NOTE", "step:rm001_note"},
    {"rm001_umbrella", "step:rm001_umbrella"},
    {"HINT_UMBRELLA", "step:rm001_umbrella"},
    {"rm001_it006_mirror", "step:umbrella>rm001_it006_mirror"},
    {"HINT_MIRROR", "step:umbrella>rm001_it006_mirror"},
    {"HINT_MIRROR_AWAY", "step:umbrella>rm001_it006_mirror"},
    {"rm001_codecard", "step:rm001_codecard"},
    {"HINT_CODECARD_TAKE", "step:rm001_codecard"},
    {"HINT_CODECARD_AWAY", "step:rm001_codecard"},
    {"rm001_switchbox", "keyword:mg001a_done"},
    {"HINT_LAMPS", "keyword:mg001a_done"},
    {"HINT_LAMPS_HERE", "keyword:mg001a_done"},
    {"HINT_LAMPS_BACK", "keyword:mg001a_done"},
    {"rm001_lens_red", "step:rm001_lens_red"},
    {"HINT_LENS_RED", "step:rm001_lens_red"},
    {"HINT_LENS_AWAY", "step:rm001_lens_red"},
    // The booking hall.
    {"rm002_counter", "keyword:ho001a_done"},
    {"HINT_COUNTER", "keyword:ho001a_done"},
    {"HINT_COUNTER_AWAY", "keyword:ho001a_done"},
    {"rm002_poster", "keyword:mg004a_done"},
    {"HINT_POSTER", "keyword:mg004a_done"},
    {"HINT_POSTER_AWAY", "keyword:mg004a_done"},
    {"rm002_safe", "keyword:mg002a_done"},
    {"HINT_SAFE", "keyword:mg002a_done"},
    {"HINT_CODECARD", "keyword:mg002a_done"},
    {"rm002_scale", "keyword:mg005a_done"},
    {"HINT_SCALE", "keyword:mg005a_done"},
    {"HINT_SCALE_AWAY", "keyword:mg005a_done"},
    {"rm002_oilcan", "step:rm002_oilcan"},
    {"HINT_OILCAN", "step:rm002_oilcan"},
    {"HINT_OILCAN_AWAY", "step:rm002_oilcan"},
    {"rm002_press", "keyword:mg007a_done"},
    {"HINT_PRESS", "keyword:mg007a_done"},
    {"HINT_PRESS_AWAY", "keyword:mg007a_done"},
    // The tea room: Ivy until the wick is had for the tea.
    {"rm004_ivy", "inventory:wick|inventory:oiled_wick|keyword:rm003_lamp_wick"},
    {"HINT_IVY", "keyword:rm004_need_tea"},
    {"HINT_IVY_AWAY", "keyword:rm004_need_tea"},
    {"HINT_IVY_BREW", "keyword:mg008a_done"},
    {"HINT_FLASK", "inventory:wick|inventory:oiled_wick|keyword:rm003_lamp_wick"},
    {"rm004_dresser", "keyword:ho003a_done"},
    {"HINT_DRESSER", "keyword:ho003a_done"},
    {"HINT_DRESSER_AWAY", "keyword:ho003a_done"},
    {"rm004_stove", "keyword:mg008a_done"},
    {"HINT_STOVE", "keyword:mg008a_done"},
    {"HINT_STOVE_AWAY", "keyword:mg008a_done"},
    {"HINT_OIL_WICK", "inventory:oiled_wick|keyword:rm003_lamp_wick"},
    // The signal box.
    {"rm003_locker", "keyword:ho002a_done"},
    {"HINT_LOCKER", "keyword:ho002a_done"},
    {"HINT_LOCKER_AWAY", "keyword:ho002a_done"},
    {"rm003_telegraph", "keyword:mg003a_done"},
    {"HINT_TELEGRAPH_HERE", "keyword:mg003a_done"},
    {"HINT_TELEGRAPH_AWAY", "keyword:mg003a_done"},
    {"rm003_diagram", "keyword:mg006a_done"},
    {"HINT_DIAGRAM", "keyword:mg006a_done"},
    {"HINT_DIAGRAM_AWAY", "keyword:mg006a_done"},
    {"rm003_lamp", "keyword:rm003_lamp_lit"},
    {"HINT_LAMP", "keyword:rm003_lamp_lit"},
    {"HINT_LAMP_AWAY", "keyword:rm003_lamp_lit"},
    {"HINT_LAMP_WICK", "keyword:rm003_lamp_wick"},
    {"HINT_LAMP_LENSES", "keyword:rm003_lamp_lenses"},
    {"rm003_levers", "keyword:rm003_mail_seen"},
    {"HINT_LEVERS", "keyword:rm003_mail_seen"},
    {"HINT_LEVERS_AWAY", "keyword:rm003_mail_seen"},
    {"HINT_LEVERS_TOKEN", "keyword:rm003_levers_token"},
    {"HINT_LEVERS_FORM", "keyword:rm003_levers_form"},
    // A held thing to bring to the lamp or the levers, rung in the bar.
    {"HINT_LENS_IN", "keyword:rm003_lamp_lenses"},
    {"HINT_LENS_IN_AWAY", "keyword:rm003_lamp_lenses"},
    {"HINT_WICK_IN", "keyword:rm003_lamp_wick"},
    {"HINT_WICK_IN_AWAY", "keyword:rm003_lamp_wick"},
    {"HINT_FORM_IN", "keyword:rm003_levers_form"},
    {"HINT_FORM_IN_AWAY", "keyword:rm003_levers_form"},
    {"HINT_TOKEN_IN", "keyword:rm003_levers_token"},
    {"HINT_TOKEN_IN_AWAY", "keyword:rm003_levers_token"},
    // The close-ups' own words, while they are open.
    {"HO001A_GOAL", "keyword:ho001a_done"},
    {"HO002A_GOAL", "keyword:ho002a_done"},
    {"HO003A_GOAL", "keyword:ho003a_done"},
    {"MG004A_GOAL", "keyword:mg004a_done"},
    {"MG005A_GOAL", "keyword:mg005a_done"},
    {"MG006A_GOAL", "keyword:mg006a_done"},
    {"MG007A_HINT", "keyword:mg007a_done"},
    {"HINT_SWITCHES", "keyword:mg001a_done"},
    {"HINT_SAFE_CODE", "keyword:mg002a_done"},
    {"HINT_TELEGRAPH", "keyword:mg003a_done"},
    {"MG006A_HINT", "keyword:mg006a_done"},
    {"MG008A_HINT", "keyword:mg008a_done"},
};

// Points of the story as the walk reaches them, each made from the last by what the story's keywords,
// the bar and the steps done then hold: the hint is asked there without playing the way to it.
struct StoryPoint {
    const char* name;
    const char* room;
    const char* keywords;
    std::vector<std::pair<const char*, int>> given;
    std::vector<const char*> steps;
    // What has left the bar by then (a set put in its place).
    std::vector<const char*> spent = {};
};

const std::vector<StoryPoint> kStoryPoints = {
    {"the platform, the note unread", "rm001", "", {}, {}},
    {"the umbrella taken",
     "rm001",
     "rm001_note_taken, umbrella_taken",
     {{"umbrella", 1}},
     {"rm001_note", "rm001_umbrella"}},
    {"the platform lit and its lens taken",
     "rm001",
     "rm001_mirror_broken, rm001_codecard_taken, mg001a_done, rm001_ruvel_appear, rm001_cat_settled, "
     "lens_red_taken",
     {{"codecard", 1}, {"lens", 1}},
     {"umbrella>rm001_it006_mirror", "rm001_codecard", "rm001_lens_red"}},
    {"the booking hall", "rm002", "", {}, {}},
    {"back on the platform, the safe open",
     "rm001",
     "ho001a_done, rm003_key, mg004a_done, mg002a_done",
     {{"rm003_key", 1}, {"lens", 1}, {"token", 1}},
     {}},
    {"the tea room, the brew asked for",
     "rm004",
     "mg005a_done, rm002_oilcan_taken, mg007a_done, rm004_need_tea",
     {{"oilcan", 1}, {"form", 1}},
     {"rm002_oilcan"}},
    {"the tea room, the wick had", "rm004", "ho003a_done, mg008a_done, dlg_ivy_tea_done", {{"wick", 1}}, {}},
    // The lamp has its lenses before the wick is oiled: the hint leads to the bar, not to the lamp.
    {"the signal box, the lenses in and the wick not yet oiled",
     "rm003",
     "ho002a_done, mg003a_done, mg006a_done, rm003_lamp_lenses",
     {},
     {},
     {"lens"}},
    // The wick oiled in the bar: the wick and the oil can went into it.
    {"the signal box", "rm003", "oiled_wick_made", {{"oiled_wick", 1}}, {}, {"wick", "oilcan"}},
    {"the signal box, the lamp to light",
     "rm003",
     "ho002a_done, mg003a_done, mg006a_done",
     {{"lens", 1}},
     {}},
    {"the signal box, the lamp lit", "rm003", "rm003_lamp_lenses, rm003_lamp_wick, rm003_lamp_lit", {}, {}},
    // The form in the frame: the token is what it wants, and the bar holds it.
    {"the signal box, the form in the frame", "rm003", "rm003_levers_form", {}, {}, {"form"}},
};
// The booking hall, the first point in another room than the platform.
constexpr size_t kStoryPointsBookingHall = 3;
// The first point of the second part: back on the platform with the safe open, its rooms the tea room and
// the signal box still to be entered.
constexpr size_t kStoryPointsSecondPart = 4;

// The opening passed with the tutorial declined: the player is on the platform on their own.
const std::vector<Step> kOpeningOnOwn = {
    {Act::kWidget, "story/btn_skip", "page:-;open:chapterchange"},
    {Act::kWait, "", "!open:chapterchange;tutorial:tut_start;popup:YesNo"},
    {Act::kWidget, "YesNo/NoWidget", "tutorial:-"},
};

constexpr const char* kDataVariable = "PLAYTHROUGH_DATA";
constexpr const char* kSnapshotVariable = "PLAYTHROUGH_SNAPSHOT";

// This program again with only the second half, on the data folder; its exit status, its output kept.
int RunSecondHalf(const fs::path& data, const fs::path& snapshot, std::string& output) {
    const fs::path log = snapshot.parent_path() / "second_half.txt";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string dataSetting = std::string(kDataVariable) + "=" + data.string();
    const std::string snapshotSetting = std::string(kSnapshotVariable) + "=" + snapshot.string();
    std::vector<std::string> environment = {dataSetting, snapshotSetting};
    for (char** entry = environ; *entry; ++entry)
        if ((std::strncmp(*entry, "PLAYTHROUGH_", 12) != 0 ||
             std::strncmp(*entry, "PLAYTHROUGH_FRAMES=", 19) == 0) &&
            std::strncmp(*entry, "GTEST_", 6) != 0)
            environment.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=PlaythroughTest.DISABLED_SecondHalf";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string selfCopy = self;
    char* argv[] = {selfCopy.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    output = testsupport::FileBytes(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PlaythroughTest : public playthrough::Playthrough {
protected:
    // The moments after the way into a room was taken at which an impatient player presses the hint
    // button: during the change of room and once the room is in.
    static constexpr float kPressMoments[] = {0.1f, 0.4f, 0.7f, 1.0f, 1.3f, 1.7f, 2.2f};

    // The hint button pressed the given seconds after the play screen was asked to go from one room to
    // another, full or filling: within two seconds the press shows something, a line (the refill's note
    // too), the sparkles' ring where they land, or a glow. Empty when it did; else what the player met.
    std::string PressSoonAfterEntering(const std::string& from, const std::string& to, float seconds,
                                       bool charging) {
        auto go = [](const std::string& room) {
            console::Console::Instance().Execute("RequestRoomChange('" + room + "')");
        };
        go(from);
        if (!WaitFor("room:" + from))
            return "the room " + from + " never came";
        for (int i = 0; i < 600 && !CanPressHint(); ++i)
            Frame();
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        // Full, or spent on the last hint and filling again.
        if (ui::UIProgress* meter = hint->GetProgress())
            meter->SetProgress(1.0f);
        Frame();
        if (charging)
            hint->Spend();
        MORVGameUI::Instance().ShowTooltip(std::string(), 0.05f, 100);
        if (ui::UIWidget* refill = MORVGameUI::Instance().GetRefillNote())
            refill->SetVisible(false);
        for (int i = 0; i < 12; ++i)
            Frame();
        go(to);
        for (float waited = 0.0f; waited < seconds; waited += 1.0f / 60.0f)
            Frame();
        const std::wstring before = MORVGameUI::Instance().GetTooltip().text;
        const int glowing = LookAtPieces().glowing;
        ui::UIWidget* button = hint->GetButton();
        ClickAt(button->GetPos() + button->GetSize() * 0.5f);
        bool shown = false;
        for (float waited = 0.0f; waited < 2.0f && !shown; waited += 1.0f / 60.0f) {
            const std::wstring& line = MORVGameUI::Instance().GetTooltip().text;
            const ui::UIWidget* refill = MORVGameUI::Instance().GetRefillNote();
            shown = (!line.empty() && line != before) || hint->GetState() == MORVHintController::kArrived ||
                    LookAtPieces().glowing > glowing || (refill && refill->visible);
            Frame();
        }
        // The player reads it and goes on, as after any press.
        if (hint->GetState() == MORVHintController::kArrived)
            hint->ShowHint(nullptr);
        for (int i = 0; i < 120 && hint->IsBusy(); ++i)
            Frame(util::FrameTimer::kMaxStep);
        if (!WaitFor("room:" + to))
            return "the room " + to + " never came";
        if (shown)
            return std::string();
        char when[32];
        std::snprintf(when, sizeof(when), "%.1f", seconds);
        return std::string("a press of the ") + (charging ? "filling" : "full") + " hint button " + when +
               " s after the way from " + from + " to " + to + " was taken showed nothing";
    }
    // A box that opens just after the room came in (the tutorial's word on it) and the hint button pressed
    // while it is up: once the player has clicked the box away, the press shows something within two
    // seconds. Empty when it did; else what the player met.
    std::string PressWhileABoxSpeaks(const std::string& text) {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        for (int i = 0; i < 600 && !CanPressHint(); ++i)
            Frame();
        if (ui::UIProgress* meter = hint->GetProgress())
            meter->SetProgress(1.0f);
        MORVGameUI::Instance().ShowTooltip(std::string(), 0.05f, 100);
        for (int i = 0; i < 12; ++i)
            Frame();
        console::Console::Instance().Execute("Engine.OpenTutorial('" + text + "', nil, true)");
        for (int i = 0; i < 60; ++i)
            Frame();
        ui::UIWidget* button = hint->GetButton();
        ClickAt(button->GetPos() + button->GetSize() * 0.5f);
        math::Vec2 at;
        if (const std::string problem = LocateWidget("tutorial_over/main_panel", at); !problem.empty())
            return "the box never showed: " + problem;
        ClickAt(at);
        bool shown = false;
        for (float waited = 0.0f; waited < 2.0f && !shown; waited += 1.0f / 60.0f) {
            const std::wstring& line = MORVGameUI::Instance().GetTooltip().text;
            shown = !line.empty() || hint->GetState() == MORVHintController::kArrived;
            Frame();
        }
        if (hint->GetState() == MORVHintController::kArrived)
            hint->ShowHint(nullptr);
        for (int i = 0; i < 120 && hint->IsBusy(); ++i)
            Frame(util::FrameTimer::kMaxStep);
        return shown ? std::string()
                     : "a press of the hint button while a box spoke showed nothing once it was gone";
    }
    // The hint pressed at the story points from first to end (not included), the points before first
    // made without a press.
    void PressAtStoryPoints(size_t first, size_t end, const char* figures) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(StartGame());
        console::Console::Instance().Execute("SetupLanguage('french')");
        ASSERT_EQ(Run("the new profile", kNewProfile), "");
        ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
        ASSERT_EQ(lang::StrMan::Instance().GetText("HINT_TXT"), L"Indice");
        hintMeanings = &kHints;
        std::set<std::string> pressedOnEntry;
        for (size_t index = 0; index < end; ++index) {
            const StoryPoint& point = kStoryPoints[index];
            SCOPED_TRACE(point.name);
            if (*point.keywords)
                HOMGameRMS::Instance()->SetKeywords(point.keywords, false, nullptr, true);
            for (const auto& [item, count] : point.given)
                console::Console::Instance().Execute("Engine.AddInventoryItem('" + std::string(item) + "', " +
                                                     std::to_string(count) + ")");
            for (const char* step : point.steps)
                stepsDone.insert(step);
            for (const char* item : point.spent)
                hom::HOMInventory::Instance()->RemoveItem(item, true);
            if (index < first) {
                pressedOnEntry.insert(point.room);
                continue;
            }
            if (PlayRoom()->GetName() != point.room)
                console::Console::Instance().Execute("RequestRoomChange('" + std::string(point.room) + "')");
            ASSERT_TRUE(WaitFor(std::string("room:") + point.room));
            for (int i = 0; i < 600 && !CanPressHint(); ++i)
                Frame();
            ASSERT_TRUE(CanPressHint());
            EXPECT_EQ(PressAndCheckHint(point.name), "");
            // Each room once: the button pressed at once after coming in, from the room next to it.
            if (!pressedOnEntry.insert(point.room).second)
                continue;
            const std::string from = std::string(point.room) == "rm001" ? "rm002" : "rm001";
            for (float seconds : kPressMoments)
                for (bool charging : {false, true})
                    EXPECT_EQ(PressSoonAfterEntering(from, point.room, seconds, charging), "");
            EXPECT_EQ(PressWhileABoxSpeaks("TUT_HO_TXT"), "");
        }
        PrintFigures(figures, start);
        EXPECT_EQ(LogFaults(), "");
    }
    void SetUp() override {
        harness::TutorialSteps() = true;
        Playthrough::SetUp();
    }
    // The pictures taken, one name a line, beside the snapshot for the second half.
    static fs::path PicturesTaken(const fs::path& snapshot) {
        return snapshot.parent_path() / "pictures.txt";
    }
    void TearDown() override {
        Playthrough::TearDown();
        harness::TutorialSteps() = false;
    }
};

// The whole run deals the tests to its processes in turn, in the order they stand here (the archive's
// test first): the six longest first, a process each, then the short ones, each to a process of a shorter
// long one. A new long test goes among the first six, in place of a short one.

// The first half, to the booking hall's safe and beyond, then a normal quit; the second half runs in a
// new process on the same save folder and must find the player's state as it was left.
TEST_F(PlaythroughTest, TheFirstChapterFromANewProfileAcrossARestart) {
    const auto start = std::chrono::steady_clock::now();
    autoPictures = true;
    hintMeanings = &kHints;
    ASSERT_TRUE(StartGame());
    for (const auto& [name, table] :
         {std::pair{"the new profile", &kNewProfile}, std::pair{"the platform", &kPlatform},
          std::pair{"the booking hall", &kBookingHall}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    const std::string before = Snapshot();
    ASSERT_EQ(Run("the quit", kQuit), "");
    EXPECT_EQ(LogFaults(), "");
    // Every picture of the first half matched; the second half checks that none was left out.
    for (const std::string& problem : pictureProblems)
        ADD_FAILURE() << problem;
    PrintFigures("first half", start);
    harness->Stop();

    const fs::path snapshot = harness->root / "snapshot.txt";
    std::ofstream(snapshot) << before;
    {
        std::ofstream taken(PicturesTaken(snapshot));
        for (const std::string& picture : compared)
            taken << picture << "\n";
    }
    std::string output;
    const int status = RunSecondHalf(harness->root / "data", snapshot, output);
    std::printf("%s", output.c_str());
    EXPECT_EQ(status, 0) << "the second half failed; its output is above";
}

// Run only by the test above, in a process of its own.
TEST_F(PlaythroughTest, DISABLED_SecondHalf) {
    const char* data = std::getenv(kDataVariable);
    const char* snapshot = std::getenv(kSnapshotVariable);
    if (!data || !snapshot)
        GTEST_SKIP() << "started by TheFirstChapterFromANewProfileAcrossARestart";
    const auto start = std::chrono::steady_clock::now();
    setenv("XDG_DATA_HOME", data, 1);
    // What the first half saw counts as seen: the rooms it left are not entered for the first time.
    std::set<std::string> firstHalf;
    {
        std::ifstream taken(PicturesTaken(snapshot));
        for (std::string line; std::getline(taken, line);)
            firstHalf.insert(line);
    }
    photographed = firstHalf;
    autoPictures = true;
    // The steps of the first half are done.
    hintMeanings = &kHints;
    for (const std::vector<Step>* table : {&kNewProfile, &kPlatform, &kBookingHall})
        for (const Step& step : *table)
            stepsDone.insert(step.target);
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the continued game", kContinue), "");
    const std::string before = testsupport::FileBytes(snapshot);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Snapshot(), before) << "the save brought back another state";
    for (const auto& [name, table] :
         {std::pair{"the tea room", &kTeaRoom}, std::pair{"the signal box", &kSignalBox},
          std::pair{"the finale", &kFinale}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    EXPECT_EQ(LogFaults(), "");
    EXPECT_EQ(PictureProblems(firstHalf), "");
    PrintFigures("second half", start);
}

// A French player presses the hint button at each point of the story: it names a step still open, in
// French. The points are pressed in three processes side by side, each made as the points before it made
// theirs (their keywords, things given and spent, steps done), pressing from its first point on. This
// one the platform's points.
TEST_F(PlaythroughTest, InFrenchTheHintNamesAStepStillOpenAtEachPointOfTheStory) {
    PressAtStoryPoints(0, kStoryPointsBookingHall, "story points in French");
}

// The story points' second part: back on the platform with the safe open, to the lamp lit.
TEST_F(PlaythroughTest, InFrenchTheHintNamesAStepStillOpenAtEachLaterPointOfTheStory) {
    PressAtStoryPoints(kStoryPointsSecondPart, kStoryPoints.size(), "later story points in French");
}

// The story played through in French from a new profile, without a break: every room and close-up, the
// ending and the credits pictured in French, and at no frame a line of the English string table that the
// French one does not share on the screen (the words in the pictures are the content check's).
TEST_F(PlaythroughTest, InFrenchTheStoryToTheCreditsShowsNoEnglishLine) {
    const auto start = std::chrono::steady_clock::now();
    pictureFolder = "tests/playthrough/pictures_french";
    ASSERT_TRUE(StartGame());
    WatchForEnglishOnlyLines();
    ASSERT_FALSE(HasFatalFailure());
    autoPictures = true;
    // The credits are pictured as they start to roll.
    const std::vector<Step> finale = [] {
        std::vector<Step> steps = kFinale;
        const auto back = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
            return step.target == "credits/ReturnWidget";
        });
        steps.insert(back, {Act::kPicture, "credits", "state:credits"});
        return steps;
    }();
    for (const auto& [name, table] :
         {std::pair{"the new profile", &kNewProfile}, std::pair{"the platform", &kPlatform},
          std::pair{"the booking hall", &kBookingHall}, std::pair{"the tea room", &kTeaRoom},
          std::pair{"the signal box", &kSignalBox}, std::pair{"the finale", &finale}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    for (const std::string& problem : foreignProblems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(LogFaults(), "");
    EXPECT_EQ(PictureProblems(), "");
    PrintFigures("the story in French", start);
}

// The story points' booking hall, come to as the platform's points left the player.
TEST_F(PlaythroughTest, InFrenchTheHintNamesAStepStillOpenInTheBookingHall) {
    PressAtStoryPoints(kStoryPointsBookingHall, kStoryPointsSecondPart, "booking hall story point in French");
}

// Before its key, the signal box's stairs say they are locked whenever they are clicked: on the platform
// as the tutorial leaves it, and again come back from the booking hall while the tutorial waits for the
// counter there.
TEST_F(PlaythroughTest, TheLockedSignalBoxSaysSoEachTimeItsStairsAreClickedBeforeTheKey) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the platform", kPlatform), "");
    const std::vector<Step> back = {
        {Act::kClick, "rm002_exit_right", "room:rm001;tutorial:tut_ho"},
        {Act::kClick, "rm001_exit_up", "room:rm001;tooltip:LOCKED_SIGNALBOX;!inventory:rm003_key"},
    };
    ASSERT_EQ(Run("back to the stairs", back), "");
    EXPECT_EQ(LogFaults(), "");
}

// A lookup fault met in play is in the check's answer, with its line.
TEST_F(PlaythroughTest, AnItemTheDataLacksFailsTheLogCheck) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    EXPECT_EQ(LogFaults(), "");
    console::Console::Instance().Execute("Engine.AddInventoryItem('no_such_item')");
    harness->Frames(2);
    const std::string faults = LogFaults();
    EXPECT_NE(faults.find("Unable to add new Item no_such_item. Does not exist in data!"), std::string::npos)
        << faults;
}

// A wrong entry in a solution stops the run at that step with what a developer needs to find it.
TEST_F(PlaythroughTest, AWrongSolutionStopsAtItsStepNamingTheRoomAndTheLog) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    const std::vector<Step> wrong = {
        {Act::kWidget, "story/btn_skip", "page:-;open:chapterchange"},
        {Act::kWait, "", "!open:chapterchange;tutorial:tut_start;popup:YesNo"},
        {Act::kWidget, "YesNo/NoWidget", "tutorial:-"},
        {Act::kClick, "rm001_switchbox", "open:mg001a"},
        // Switch 2 out of turn puts the lamps out: the box stays shut.
        {Act::kClick, "sw2", "keyword:mg001a_done"},
    };
    // The box would not open in a minute and a half either; a few seconds show it.
    stepSeconds = 5.0f;
    const std::string failure = Run("the wrong switches", wrong);
    EXPECT_NE(failure.find("step 5 of the wrong switches (click sw2)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("in room rm001 (close-up mg001a)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("expected keyword:mg001a_done"), std::string::npos) << failure;
    EXPECT_NE(failure.find("last log lines:\n  | "), std::string::npos) << failure;
}

// The hint pans the platform to the mirror; the player leaves by the left arrow while the pan runs, or
// after it, once scrolled back by hand, and goes through the booking hall, its counter and the tea room
// back to the platform. Every room and close-up on the way is drawn in its place (the play-through's own
// check looks at each once it has come to rest), and the platform comes back at its left end.
TEST_F(PlaythroughTest, AfterTheHintPansThePlatformEveryRoomIsDrawnInPlace) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
    // The umbrella in hand: the hint names the mirror, at the platform's right end.
    HOMGameRMS::Instance()->SetKeywords("rm001_note_taken, umbrella_taken", false, nullptr, true);
    console::Console::Instance().Execute("Engine.AddInventoryItem('umbrella', 1)");
    const float fullScroll = 576.0f / 1024.0f;
    const std::vector<Step> roundTrip = {
        {Act::kWait, "", "room:rm002"},
        {Act::kClick, "rm002_counter", "open:ho001a"},
        {Act::kWidget, "game_screen/ho_leave", "!open:ho001a"},
        {Act::kClick, "rm002_exit_down", "room:rm004"},
        {Act::kClick, "rm004_exit_up", "room:rm002"},
        {Act::kClick, "rm002_exit_right", "room:rm001"},
    };
    for (const bool midPan : {true, false}) {
        SCOPED_TRACE(midPan ? "left during the pan" : "left after the pan, scrolled back by hand");
        ASSERT_TRUE(WaitFor("room:rm001"));
        hom::HOMRoom* platform = PlayRoom();
        hom::HOMItem* exit = platform->items.FindByName("rm001_exit_left");
        ASSERT_NE(exit, nullptr);
        for (int i = 0; i < 300 && !CanPressHint(); ++i)
            Frame(util::FrameTimer::kMaxStep);
        ASSERT_TRUE(CanPressHint());
        EXPECT_EQ(platform->offset, math::Vec2(0.0f, 0.0f)) << "the platform at its left end";
        // Quick hands: the button, then the arrow where it is drawn while the view moves off it.
        const float quick = 1.0f / 240.0f;
        auto clickQuickly = [&](const math::Vec2& at) {
            harness->MoveMouse(at.x, at.y);
            input::Mouse::Instance().SetCursorPosition(at);
            Frame(quick);
            harness->Button(0, true);
            Frame(quick);
            harness->Button(0, false);
        };
        // The mirror and the switch box are hinted by turns, the first at random: pressed until it pans.
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        ui::UIWidget* button = hint->GetButton();
        for (int press = 0; press < 3 && platform->scrollCounter.remaining < 0.0f; ++press) {
            hint->ShowHint(nullptr);
            if (ui::UIProgress* meter = hint->GetProgress())
                meter->SetProgress(1.0f);
            Frame();
            clickQuickly(button->GetPos() + button->GetSize() * 0.5f);
            Frame(quick);
        }
        ASSERT_GE(platform->scrollCounter.remaining, 0.0f) << "the hint pans the platform";
        EXPECT_NEAR(platform->scrollEnd.x, fullScroll, 1e-4f) << "to its full scroll";
        if (!midPan) {
            for (int i = 0; i < 120 && platform->scrollCounter.remaining >= 0.0f; ++i)
                Frame();
            EXPECT_NEAR(platform->offset.x, fullScroll, 1e-4f);
            hint->ShowHint(nullptr);
            // Back to the left end by hand: the pointer resting at the left edge.
            harness->MoveMouse(0.002f, 0.4f);
            input::Mouse::Instance().SetCursorPosition(math::Vec2(0.002f, 0.4f));
            for (int i = 0; i < 200 && platform->offset.x > 0.0f; ++i)
                Frame(util::FrameTimer::kMaxStep);
            ASSERT_EQ(platform->offset.x, 0.0f);
        }
        math::Vec2 at;
        ASSERT_TRUE(PointOn(exit, platform, at));
        const int slideFramesBefore = slideFramesLookedAt;
        clickQuickly(at);
        EXPECT_EQ(platform->scrollCounter.remaining >= 0.0f, midPan)
            << "the pan still runs as the player leaves";
        Frame(quick);
        viewsLookedAt.clear();
        // A step at a time, each place given the time to come to rest and be looked at.
        for (const Step& step : roundTrip) {
            ASSERT_EQ(
                Run(midPan ? "the way round, left mid-pan" : "the way round, left after the pan", {step}),
                "");
            for (int i = 0; i < 300 && !viewAtRestSeen; ++i)
                Frame(util::FrameTimer::kMaxStep);
        }
        EXPECT_EQ(PlayRoom()->offset, math::Vec2(0.0f, 0.0f)) << "the platform back at its left end";
        if (realGL) {
            EXPECT_GT(slideFramesLookedAt, slideFramesBefore)
                << "the slide from the platform into the hall looked at frame by frame";
            EXPECT_EQ(viewsLookedAt, (std::vector<std::string>{"room rm002", "close-up ho001a", "room rm002",
                                                               "room rm004", "room rm002", "room rm001"}))
                << "each place on the way looked at once it came to rest";
        }
    }
    EXPECT_EQ(LogFaults(), "");
}

// A wide room opens where the player comes in: the platform, come down the signal-box stairs, at its
// stairs (not at its far left end); come in from the booking hall, at its left end where that door is.
TEST_F(PlaythroughTest, AWideRoomOpensAtTheWayThePlayerCameIn) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
    for (const auto& [from, exit] :
         {std::pair{"rm003", "rm001_exit_up"}, std::pair{"rm002", "rm001_exit_left"}}) {
        SCOPED_TRACE(from);
        console::Console::Instance().Execute("RequestRoomChange('" + std::string(from) + "')");
        ASSERT_TRUE(WaitFor(std::string("room:") + from));
        console::Console::Instance().Execute("RequestRoomChange('rm001')");
        ASSERT_TRUE(WaitFor("room:rm001"));
        hom::HOMRoom* room = PlayRoom();
        const hom::HOMItem* way = room->items.FindByName(exit);
        ASSERT_NE(way, nullptr);
        const float left = way->position.x - room->offset.x;
        EXPECT_GE(left, 0.0f) << "offset " << room->offset.x;
        EXPECT_LE(left + way->size.x, 1.0f) << "offset " << room->offset.x;
    }
    EXPECT_EQ(LogFaults(), "");
}

// The story's close-ups, each in the room it opens from.
const std::vector<std::pair<const char*, const char*>> kStoryCloseups = {
    {"rm001", "mg001a"}, {"rm002", "ho001a"}, {"rm002", "mg002a"}, {"rm002", "mg004a"},
    {"rm002", "mg005a"}, {"rm002", "mg007a"}, {"rm003", "ho002a"}, {"rm003", "mg003a"},
    {"rm003", "mg006a"}, {"rm004", "ho003a"}, {"rm004", "mg008a"},
};

// A French player presses the hint button in each of the story's close-ups: every press shows something
// there (a new line, a ring, a glow or a piece moving), and no ring stands on an exit.
TEST_F(PlaythroughTest, InFrenchTheHintShowsSomethingInEveryCloseUpOfTheStory) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    console::Console::Instance().Execute("SetupLanguage('french')");
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
    hintMeanings = &kHints;
    for (const auto& [room, game] : kStoryCloseups) {
        SCOPED_TRACE(game);
        if (PlayRoom()->GetName() != room)
            console::Console::Instance().Execute("RequestRoomChange('" + std::string(room) + "')");
        ASSERT_TRUE(WaitFor(std::string("room:") + room));
        console::Console::Instance().Execute("Engine.OpenMinigame('" + std::string(game) + "')");
        ASSERT_TRUE(WaitFor(std::string("open:") + game));
        for (int i = 0; i < 600 && !CanPressHint(); ++i)
            Frame();
        ASSERT_TRUE(CanPressHint()) << HintBlockedBy();
        EXPECT_EQ(PressAndCheckHint(game), "");
        // Left by its own way out: its exit, or the game screen's leave button for a close-up played from
        // the bar.
        const MinigameInfo* record = OpenCloseup()->GetHolder()->record;
        ASSERT_NE(record, nullptr);
        math::Vec2 at;
        ASSERT_EQ(record->ExitItem.empty() ? LocateWidget("game_screen/minigame_leave", at)
                                           : Locate(record->ExitItem, at),
                  "");
        ClickAt(at);
        ASSERT_TRUE(WaitFor(std::string("!open:") + game));
    }
    PrintFigures("close-ups in French", start);
    EXPECT_EQ(LogFaults(), "");
}

// A click on any pixel of a thin thing that is drawn (not a faint edge) takes it: the umbrella's shaft and
// handle on the platform, the horseshoe on the booking-hall counter, the hat pin in the gallery's hatbox.
struct ThinThing {
    const char* room;
    const char* game; // the close-up it lies in, or empty
    const char* item;
};

class ThinThings : public PlaythroughTest, public ::testing::WithParamInterface<ThinThing> {};

TEST_P(ThinThings, TakeAClickOnAnyPixelDrawn) {
    const ThinThing& thing = GetParam();
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
    if (PlayRoom()->GetName() != thing.room)
        console::Console::Instance().Execute("RequestRoomChange('" + std::string(thing.room) + "')");
    ASSERT_TRUE(WaitFor(std::string("room:") + thing.room));
    if (*thing.game) {
        console::Console::Instance().Execute("Engine.OpenMinigame('" + std::string(thing.game) + "')");
        ASSERT_TRUE(WaitFor(std::string("open:") + thing.game));
    }
    hom::HOMRoom* room = *thing.game ? CloseupRoom() : PlayRoom();
    ASSERT_NE(room, nullptr);
    auto* item = dynamic_cast<hom::HOMSpriteItem*>(room->items.FindByName(thing.item));
    ASSERT_NE(item, nullptr);
    Image* image = item->GetSprite().GetImage();
    Surface* surface = image ? image->GetSurface() : nullptr;
    ASSERT_NE(surface, nullptr);
    const std::vector<uint32_t> pixels = surface->CopyPixels();
    const int w = surface->GetWidth(), h = surface->GetHeight();
    ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
    const math::Vec2 topLeft = item->position - room->offset;
    int drawn = 0;
    std::vector<std::string> missed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((pixels[size_t(y) * size_t(w) + size_t(x)] >> 24) < 128)
                continue;
            ++drawn;
            const math::Vec2 at = topLeft + math::Vec2(item->size.x * (float(x) + 0.5f) / float(w),
                                                       item->size.y * (float(y) + 0.5f) / float(h));
            if (!item->HitTest(at))
                missed.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(missed.empty()) << missed.size() << " of " << drawn << " drawn pixels miss, the first at "
                                << (missed.empty() ? std::string() : missed.front());
    EXPECT_EQ(LogFaults(), "");
}

INSTANTIATE_TEST_SUITE_P(Story, ThinThings,
                         ::testing::Values(ThinThing{"rm001", "", "rm001_umbrella"},
                                           ThinThing{"rm002", "ho001a", "ho001a_horseshoe"},
                                           ThinThing{"rm048", "lp01", "lp01_hatpin"}),
                         [](const ::testing::TestParamInfo<ThinThing>& info) {
                             return std::string(info.param.item);
                         });

// The log check's reading of single lines: faults of content and lookups at any level, and the line let
// through for its reason.
struct LogLineCase {
    const char* line;
    bool fault;
};

class LogLines : public ::testing::TestWithParam<LogLineCase> {};

TEST_P(LogLines, AreFaultsUnlessLetThrough) {
    const LogLineCase& c = GetParam();
    const std::string line = c.line;
    EXPECT_EQ(playthrough::ReportsAFault(line) && !playthrough::IsLetThrough(line), c.fault) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogLines,
    ::testing::Values(
        LogLineCase{"src/foundation/vfs.cpp(120)> Case sensitivity error! The filename you're using is case "
                    "sensitive. Use lowercase only! : ui_img/Menu_bg.png  [MSG_ERROR]",
                    true},
        LogLineCase{"src/foundation/state_holder.cpp(40)> Unable to load script file "
                    "storyboard/story/moor2.lua  [MSG_WARNING]",
                    true},
        LogLineCase{"src/graphics/font_manager.cpp(189)> Unable to set up font title from fonts/fonts.lua  "
                    "[MSG_WARNING]",
                    true},
        LogLineCase{"src/graphics/dx8_font.cpp(162)> Unable to find support for glyph 8364 in either font!  "
                    "[MSG_ERROR]",
                    true},
        LogLineCase{
            "src/game/morv_game_ui.cpp(32)> Can't find widget goal_bg in panel game_screen  [MSG_WARNING]",
            true},
        LogLineCase{"src/hom/actions/hom_effects.cpp(32)> Unable to create item effect vfx_nothing !!!  "
                    "[MSG_WARNING]",
                    true},
        LogLineCase{"src/graphics/dx8_graphics.cpp(140)> Failed to loaded texture rm001/lamp.png  [MSG_LOAD]",
                    true},
        LogLineCase{"src/hom/rooms/hom_layout.cpp(711)> Could not add layered item widget  [MSG_WARNING]",
                    true},
        // A file whose every-start lines are let through still fails on its faults.
        LogLineCase{"src/graphics/avi.cpp(36)> Unable to find AVI video/intro.avi  [MSG_WARNING]", true},
        LogLineCase{"src/graphics/avi.cpp(30)> Loading AVI file video/intro.avi  [MSG_WARNING]", false},
        LogLineCase{"src/audio/audio_set.cpp(100)> SFX: error playing sample bell, couldn't find file "
                    "sounds/bell.ogg  [MSG_WARNING]",
                    true},
        LogLineCase{"src/audio/audio_set.cpp(85)> Audio files 41(2311kb)  [MSG_WARNING]", false},
        LogLineCase{"src/graphics/image_cache.cpp(58)> Peak : 3  [MSG_ERROR]", false},
        LogLineCase{"src/app/game_rms.cpp(200)> Savegame doesn't exist. Recreating!  [MSG_ERROR]", false},
        LogLineCase{
            "src/graphics/dx8_surface.cpp(129)> Texture rm001/sky.png is 1600x768. Only pow2 textures will "
            "run correctly on some hardware.  [MSG_ERROR]",
            false},
        LogLineCase{
            "src/hom/actions/hom_action.cpp(198)> Unable to find an action rm009_nothing  [MSG_ERROR]", true},
        LogLineCase{"src/hom/rooms/hom_item_factory.cpp(40)> Unknown item kind glimmer  [MSG_COMMENT]", true},
        LogLineCase{
            "src/foundation/scripthelper.cpp(541)> LUA Script loaded from ui/game_screen.ui  [MSG_INIT]",
            false},
        LogLineCase{"src/ui/ui_manager.cpp(172)> UI panel game_screen loaded from file ui/game_screen.ui  "
                    "[MSG_LOAD]",
                    false}));

// The lamp store, the worked example of docs/content-tutorial.md, played as its page tells: reached from the
// developer's room list (the console's RequestRoomChange, as the list does), the cabinet found locked, the
// key taken and used on it, the fuse board thrown in its order, the shelf's things found once the lamp is
// lit, and back to the booking hall. In French, where a line of the English string table on the screen
// fails it: the example's lines are in both languages.
TEST_F(PlaythroughTest, TheContentPagesExampleRoomPlaysThroughInFrench) {
    pictureFolder = "tests/playthrough/pictures_french";
    ASSERT_TRUE(StartGame());
    WatchForEnglishOnlyLines();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    ASSERT_EQ(Run("the opening", kOpeningOnOwn), "");
    console::Console::Instance().Execute("RequestRoomChange('rm050')");
    ASSERT_TRUE(WaitFor("room:rm050"));
    const std::vector<Step> lampStore = {
        {Act::kClick, "rm050_cabinet", "tooltip:RM050_LOCKED;!open:mg050a"},
        {Act::kClick, "rm050_key", "inventory:rm050_key_inv"},
        {Act::kUse, "rm050_key_inv>rm050_cabinet",
         "open:mg050a;!inventory:rm050_key_inv;tooltip:MG050A_HINT"},
        {Act::kClick, "mg050a_sw2", ""},
        {Act::kClick, "mg050a_sw3", ""},
        {Act::kClick, "mg050a_sw1", "keyword:mg050a_done;!open:mg050a"},
        {Act::kClick, "rm050_shelf", "open:ho050a"},
        {Act::kFindListed, "", "keyword:ho050a_done"},
        {Act::kWait, "", "!open:ho050a"},
        {Act::kClick, "rm050_exit_down", "room:rm002"},
    };
    ASSERT_EQ(Run("the lamp store", lampStore), "");
    for (const std::string& problem : foreignProblems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(LogFaults(), "");
}

// A renewal stores a picture only where none is stored or the screen moved beyond the tolerance, and the
// picture to look at shows the stored one, this run's and where they differ.
TEST(ReferencePictures, ARenewalKeepsWhatDidNotChangeAndShowsOldNewAndDifference) {
    playthrough::Picture before;
    before.width = 4;
    before.height = 2;
    before.rgb.assign(4 * 2 * 3, 100);
    playthrough::Picture now = before;
    now.rgb[0] = 104; // a little noise in one cell
    EXPECT_FALSE(playthrough::Renews(true, playthrough::Compare(now, before)));
    EXPECT_TRUE(playthrough::Renews(false, playthrough::PictureDistance{}));
    for (size_t i = 0; i < now.rgb.size(); i += 3)
        now.rgb[i] = 250; // another screen
    EXPECT_TRUE(playthrough::Renews(true, playthrough::Compare(now, before)));

    const playthrough::Picture side = playthrough::SideBySide(before, now);
    const int scale = playthrough::kSideBySideScale, step = (4 + playthrough::kSideBySideGap) * scale;
    ASSERT_EQ(side.width, (3 * 4 + 2 * playthrough::kSideBySideGap) * scale);
    ASSERT_EQ(side.height, 2 * scale);
    EXPECT_EQ(side.At(0, 0, 0), 100);        // old
    EXPECT_EQ(side.At(step, 0, 0), 250);     // new
    EXPECT_EQ(side.At(2 * step, 0, 0), 255); // difference: red
    EXPECT_EQ(side.At(2 * step, 0, 1), 0);
    EXPECT_EQ(side.At(4 * scale, 0, 0), 255); // the white gap
}

} // namespace
