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

function QuitGame()
    Engine.Quit()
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

-- The developer showcase (PgUp/PgDn change the page, Home goes back to the menu); optionally at a page.
function Showcase(page)
    Engine.OpenShowcase(page or "")
end
