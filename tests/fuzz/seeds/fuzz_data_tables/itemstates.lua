-- States of room items. Keywords pairs a keyword list with the state it brings ("list:state, ...").
ItemStates = {
    { Name = "cat_sit", Image = "rm001/cat_sit", Duration = 0.8, AnimationEnd = "cat_blink",
      Keywords = "rm001_lens_red_taken:cat_walk", Children = "rm001_cat_tail", PassiveState = true },
    { Name = "cat_blink", Image = "rm001/cat_blink", Duration = 0.2, AnimationEnd = "cat_sit",
      OnAnimEnd = "cat_blinked" },
    { Name = "cat_walk", Image = "rm001/cat_walk", OffsetX = 40, OffsetY = -4, Rotation = 0 },
    { Name = "switch_up", Image = "mg001a/switch_up", LeftClick = "switch_down", RightClick = "switch_down",
      OnLeftClick = "switch_click", IsCorrect = true, CanDragY = true, CanDragX = false,
      DragConstrains = "min[0], max[40]", OnDragDone = "switch_dragged", CanShake = "time[0.3]",
      CanDragRotate = "step[90]", CanDragPath = "path[switch_path]" },
    { Name = "switch_down", Image = "mg001a/switch_down", LeftClick = "switch_up", OnChangeTo = "switch_sound" },
}
