-- The tea room's dialog layout: the panel "dialog" (ui/dialog.ui) covers the screen; two characters
-- stand on the inventory bar, the speech bubble with up to three answers hangs above them and grows downward
-- with long texts. A scene with at most one answer is also answered by a click anywhere.
DialogData = {
    Panel = "dialog",
    TextBubble = "TextBubble",
    OptionBubble = "OptionBubble",
    OptionType = "widget",
    OptionWidget = "option",
    OptionC = 3,
    SlotC = 2,
    Slot1 = { 0.3, 0.8 },
    Slot2 = { 0.72, 0.8 },
    Slot3 = { 0.5, 0.8 },
    HideOptions = true,
    DisableUIHide = false,
    ClickAnywhere = true,
    ResizeBubble = true,
}
