-- The dialog scenes. Slots name characters (character/<name>.lua); an answer names another scene,
-- "_end", or an action list of infos/actions.lua that the tea room runs.
DialogScene = {
    -- Pip is alone at the counter when the porter comes in; Ivy then walks in and Pip makes room.
    { Name = "dlg_pip_hello", Slot1 = "pip", Animation1 = "talk",
      TextBubble = "DLG_PIP_HELLO", OptionText1 = "DLG_PIP_HELLO_ANSWER", OptionAction1 = "dlg_ivy_01" },
    { Name = "dlg_ivy_01", Slot1 = "ivy", Animation1 = "talk", Slot2 = "pip", Animation2 = "idle",
      TextBubble = "DLG_IVY_01",
      OptionText1 = "DLG_ASK_FETTLE", OptionAction1 = "dlg_ivy_fettle",
      OptionText2 = "DLG_ASK_WICK", OptionAction2 = "dlg_ivy_wick",
      OptionText3 = "CLOSE", OptionAction3 = "_end" },
    { Name = "dlg_ivy_fettle", Slot1 = "ivy", Animation1 = "talk", Slot2 = "pip", Animation2 = "idle",
      TextBubble = "DLG_IVY_FETTLE", OptionText1 = "DLG_THANK_YOU", OptionAction1 = "dlg_ivy_01" },
    { Name = "dlg_ivy_wick", Slot1 = "ivy", Animation1 = "talk", Slot2 = "pip", Animation2 = "laugh",
      TextBubble = "DLG_IVY_WICK", OptionText1 = "DLG_WICK_ANSWER", OptionAction1 = "rm004_wick_asked" },
    -- After the teapot: the flask for the driver, and Pip hands over the spare wick.
    { Name = "dlg_ivy_tea", Slot1 = "ivy", Animation1 = "talk", Slot2 = "pip", Animation2 = "laugh",
      TextBubble = "DLG_IVY_TEA", OptionText1 = "DLG_TEA_ANSWER", OptionAction1 = "rm004_tea_given" },
    -- The tutorial's last step: the porter alone, one line to herself, answered by herself rather than a
    -- goodbye to nobody.
    { Name = "dlg_tut_end", Slot1 = "wren", Animation1 = "talk", TextBubble = "DLG_TUT_END",
      OptionText1 = "DLG_TUT_END_ANSWER", OptionAction1 = "_end" },
    -- The bonus chapter's clerk.
    { Name = "dlg_penhale", Slot1 = "penhale", Animation1 = "talk", TextBubble = "DLG_PENHALE",
      OptionText1 = "DLG_ASK_LEDGER", OptionAction1 = "dlg_penhale_ledger",
      OptionText2 = "CLOSE", OptionAction2 = "_end" },
    { Name = "dlg_penhale_ledger", Slot1 = "penhale", Animation1 = "talk", TextBubble = "DLG_PENHALE_LEDGER",
      OptionText1 = "DLG_THANK_YOU", OptionAction1 = "_end" },
    -- Every parcel returned: he offers to close the ledger, which ends the chapter; not yet leaves the
    -- parcels to be played again.
    { Name = "dlg_penhale_done", Slot1 = "penhale", Animation1 = "laugh", TextBubble = "DLG_PENHALE_DONE",
      OptionText1 = "DLG_CLOSE_LEDGER", OptionAction1 = "rm048_all_returned",
      OptionText2 = "DLG_NOT_YET", OptionAction2 = "_end" },
    { Name = "dlg_penhale_ticket", Slot1 = "penhale", Animation1 = "talk", TextBubble = "DLG_PENHALE_TICKET" },
}
