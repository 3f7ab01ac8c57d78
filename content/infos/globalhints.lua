-- Global hints, named by position ("0", "1", ...): shown when the room the player is in has nothing of
-- its own to hint; the first whose keywords hold is shown. Each names a step of the story in the order
-- the walk-through takes them, once what it needs is at hand, until it is done; its text (infos/hints.lua)
-- names the room it is done in.
-- Every parcel of the gallery stamped returned.
local allParcelsReturned = "lp_lp01_done"
for parcel = 2, 39 do
    allParcelsReturned = allParcelsReturned .. ";lp_lp" .. (parcel < 10 and "0" or "") .. parcel .. "_done"
end

GlobalHints = {
    -- The next morning only the parcels are left; with all of them returned, the ledger.
    { Hint = "bonus_ledger", IncludeKeywords = allParcelsReturned,
      ExcludeKeywords = "bonus_done" },
    { Hint = "bonus_parcels", IncludeKeywords = "rm048_card_seen", ExcludeKeywords = "bonus_done" },
    -- The signal lamp with one of its pair in waits for the other: the way to it comes first, from anywhere.
    -- The oiled wick: the oil can under the scale's parcel, Pip's wick for Ivy's brew, both oiled in the bar.
    { Hint = "rm002_scale", IncludeKeywords = "rm003_lamp_lenses", ExcludeKeywords = "mg005a_done; rm003_lamp_wick" },
    { Hint = "rm002_oilcan", IncludeKeywords = "rm003_lamp_lenses; mg005a_done",
      ExcludeKeywords = "rm002_oilcan_taken; rm003_lamp_wick" },
    { Hint = "rm004_ivy", IncludeKeywords = "rm003_lamp_lenses", ExcludeKeywords = "rm004_need_tea; rm003_lamp_wick" },
    { Hint = "rm004_stove", IncludeKeywords = "rm003_lamp_lenses; rm004_need_tea",
      ExcludeKeywords = "mg008a_done; rm003_lamp_wick" },
    { Hint = "rm004_ivy", IncludeKeywords = "rm003_lamp_lenses; mg008a_done",
      ExcludeKeywords = "dlg_ivy_tea_done; rm003_lamp_wick" },
    { Hint = "oiled_wick", IncludeKeywords = "rm003_lamp_lenses; dlg_ivy_tea_done; rm002_oilcan_taken",
      ExcludeKeywords = "oiled_wick_made; rm003_lamp_wick" },
    { Hint = "rm003_lamp", IncludeKeywords = "rm003_lamp_lenses; oiled_wick_made", ExcludeKeywords = "rm003_lamp_lit" },
    -- The lens set: the red one on the platform once the cat has come, the amber one in the safe behind
    -- the mirror's code card, the green one in the signalman's locker.
    { Hint = "rm001_mirror", IncludeKeywords = "rm003_lamp_wick; rm001_note_taken",
      ExcludeKeywords = "rm001_mirror_broken; rm003_lamp_lenses" },
    { Hint = "rm001_codecard", IncludeKeywords = "rm003_lamp_wick; rm001_mirror_broken",
      ExcludeKeywords = "rm001_codecard_taken; rm003_lamp_lenses" },
    { Hint = "rm002_safe", IncludeKeywords = "rm003_lamp_wick; rm001_codecard_taken",
      ExcludeKeywords = "mg002a_done; rm003_lamp_lenses" },
    { Hint = "rm001_lamps", IncludeKeywords = "rm003_lamp_wick", ExcludeKeywords = "mg001a_done; rm003_lamp_lenses" },
    { Hint = "rm001_lens", IncludeKeywords = "rm003_lamp_wick; rm001_cat_settled",
      ExcludeKeywords = "lens_red_taken; rm003_lamp_lenses" },
    { Hint = "rm003_locker", IncludeKeywords = "rm003_lamp_wick", ExcludeKeywords = "ho002a_done; rm003_lamp_lenses" },
    -- The lever frame with the token in waits for the line-clear form from the copying press.
    { Hint = "rm002_press", IncludeKeywords = "rm003_levers_token", ExcludeKeywords = "mg007a_done; rm003_levers_form" },
    { Hint = "rm001_note", ExcludeKeywords = "rm001_note_taken" },
    { Hint = "rm001_mirror", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "rm001_mirror_broken" },
    { Hint = "rm001_codecard", IncludeKeywords = "rm001_mirror_broken", ExcludeKeywords = "rm001_codecard_taken" },
    { Hint = "rm001_lamps", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "mg001a_done" },
    { Hint = "rm001_lens", IncludeKeywords = "rm001_cat_settled", ExcludeKeywords = "lens_red_taken" },
    { Hint = "rm002_counter", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "ho001a_done" },
    { Hint = "rm002_poster", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "mg004a_done" },
    { Hint = "rm002_safe", IncludeKeywords = "rm001_codecard_taken", ExcludeKeywords = "mg002a_done" },
    { Hint = "rm002_scale", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "mg005a_done" },
    { Hint = "rm002_oilcan", IncludeKeywords = "mg005a_done", ExcludeKeywords = "rm002_oilcan_taken" },
    { Hint = "rm002_press", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "mg007a_done" },
    { Hint = "rm004_ivy", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "rm004_need_tea" },
    { Hint = "rm004_dresser", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "ho003a_done" },
    { Hint = "rm004_stove", IncludeKeywords = "rm004_need_tea", ExcludeKeywords = "mg008a_done" },
    { Hint = "rm004_ivy", IncludeKeywords = "mg008a_done", ExcludeKeywords = "dlg_ivy_tea_done" },
    { Hint = "oiled_wick", IncludeKeywords = "dlg_ivy_tea_done; rm002_oilcan_taken", ExcludeKeywords = "oiled_wick_made" },
    -- The signal box opens with the key from the counter.
    { Hint = "rm003_locker", IncludeKeywords = "ho001a_done", ExcludeKeywords = "ho002a_done" },
    { Hint = "rm003_telegraph", IncludeKeywords = "ho001a_done", ExcludeKeywords = "mg003a_done" },
    { Hint = "rm003_diagram", IncludeKeywords = "ho001a_done", ExcludeKeywords = "mg006a_done" },
    { Hint = "rm003_lamp", IncludeKeywords = "ho001a_done", ExcludeKeywords = "rm003_lamp_lit" },
    { Hint = "rm003_levers", IncludeKeywords = "rm003_lamp_lit", ExcludeKeywords = "rm003_mail_seen" },
}
