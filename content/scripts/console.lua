-- The developer console's settings and the game's script functions.
Console = {
    TextHeight = 0.35,
    BackgroundHeight = 0.45,
    PromptPos = 0.4,
}

function OnStartUp()
    print("OnStartUp")
end

function SetupLanguage(language)
    Engine.SetupLanguage(language)
end

function ReloadGame()
    print("ReloadGame")
end

-- Escape's binding: the quit question, except on the game screen, where Escape opens the pause menu.
function QuitGame()
    if Engine.CurrentState() ~= "game_screen" then
        Engine.AskQuit()
    end
end

function CaptureAutoScreenshot()
    Engine.CaptureScreenshot()
end

function GoToState(name, delay)
    Engine.GoToState(name, delay or 0)
end

-- Keyword lists ("a, b[2]; c[+1]") and the save level (0 to 5), for testing the story by hand.
function SetKeywords(list)
    Engine.SetKeywords(list)
end

function StageKeywords(list)
    Engine.StageKeywords(list)
end

function TestKeywords(list)
    return Engine.TestKeywords(list)
end

function CommitKeywords()
    Engine.CommitKeywords()
end

function ClearKeywords()
    Engine.ClearKeywords()
end

function SetSaveLevel(level)
    Engine.SetSaveLevel(level)
end

function DumpSaveInfo()
    Engine.DumpSaveInfo()
end

-- Changes the play screen's room: RequestRoomChange("rm002"), with an optional delay in seconds.
function RequestRoomChange(name, delay)
    Engine.RequestRoomChange(name, delay or -1)
end

-- The developer showcase (PgUp/PgDn change the page, Home goes back to the menu); optionally at a page.
function Showcase(page)
    Engine.OpenShowcase(page or "")
end

-- Puts count (default 1) of an item of infos/items.lua into the current profile's inventory.
function AddInventoryItem(name, count)
    return Engine.AddInventoryItem(name, count or 1)
end

-- Opens the help screen on its first page, or on the page of that title: OpenHelp("HELP_ITEMS").
function OpenHelp(title)
    Engine.OpenHelp(title)
end

-- Shows a tutorial message until its step's items are clicked (any click without a list):
-- OpenTutorial("TUTORIAL_SWITCHBOX_TXT", "rm001_switchbox"); over = true puts it at the top of the screen.
function OpenTutorial(message, whiteList, over, portrait)
    return Engine.OpenTutorial(message, whiteList or "", over or false, portrait)
end
