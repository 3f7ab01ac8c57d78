-- Goals of the journal's goal page, grouped by GroupName in order of first appearance.
-- Every parcel of the gallery stamped returned.
local allParcelsReturned = "lp_lp01_done"
for parcel = 2, 39 do
    allParcelsReturned = allParcelsReturned .. ";lp_lp" .. (parcel < 10 and "0" or "") .. parcel .. "_done"
end

Goals = {
    { GroupName = "goal_ch1", Name = "GOAL_LIGHT_PLATFORM", Image = "goal_lamp", IncludeKeywords = "rm001_note_taken",
      ExcludeKeywords = "mg001a_done" },
    -- The signal box is open once its key has unlocked it, not when the key is found.
    { GroupName = "goal_ch1", Name = "GOAL_OPEN_SIGNALBOX", IncludeKeywords = "mg001a_done",
      ExcludeKeywords = "rm003_unlocked", Difficulty = "easy" },
    { GroupName = "goal_ch1", Name = "GOAL_OPEN_SAFE", IncludeKeywords = "ho001a_done", ExcludeKeywords = "mg002a_done" },
    { GroupName = "goal_ch1", Name = "GOAL_SET_POINTS", IncludeKeywords = "mg002a_done", ExcludeKeywords = "mg006a_done",
      Difficulty = "Hard" },
    -- Ivy's tea, asked of the player for Pip's wick, is a step the hint button sends the player to.
    { GroupName = "goal_ch1", Name = "GOAL_BREW_TEA", IncludeKeywords = "rm004_need_tea", ExcludeKeywords = "mg008a_done" },
    { GroupName = "goal_ch1", Name = "GOAL_RELIGHT_SIGNAL", IncludeKeywords = "mg006a_done",
      ExcludeKeywords = "rm003_lamp_lit" },
    -- The mail signalled through ticks the last goal; the bonus chapter's goal shows from its first entry.
    { GroupName = "goal_ch1", Name = "GOAL_SIGNAL_MAIL", IncludeKeywords = "rm003_lamp_lit;mg003a_done",
      ExcludeKeywords = "rm003_mail_seen" },
    -- Ticked once every parcel is stamped returned, before the ledger closes the chapter.
    { GroupName = "goal_bonus", Name = "GOAL_RETURN_PARCELS", IncludeKeywords = "rm048_card_seen",
      ExcludeKeywords = allParcelsReturned },
}
