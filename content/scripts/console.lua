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

-- The developer showcase (PgUp/PgDn change the page, Home goes back to the menu); optionally at a page.
function Showcase(page)
    Engine.OpenShowcase(page or "")
end
