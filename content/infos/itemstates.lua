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
    -- rm001's door opens on a click and shuts on the next, in its own frame, where the pointer still is; the
    -- lever swings between -60 and 60 degrees and snaps to three places; the drawer slides inside the
    -- layout's first volume; the jar empties once the story says it was shaken out.
    { Name = "door_closed", Image = "rm001/door.png", OffsetX = 0, OffsetY = 0, Rotation = 0,
      LeftClick = "door_open", PassiveState = false },
    { Name = "door_open", Image = "rm001/door_open.png", OffsetX = 0, OffsetY = 0, Rotation = 0,
      LeftClick = "door_closed", OnChangeTo = "rm001_door_opened" },
    { Name = "lever_up", CanDragRotate = "min[60], max[300], invert, steps[2], snap",
      OnDragDone = "rm001_lever_moved", OnLeftClick = "rm001_lever_click" },
    { Name = "drawer_shut", CanDragX = true, DragConstrains = "vol[1]", OnLeftClick = "rm001_drawer_click" },
    { Name = "jar_full", Image = "rm001/jar_full.png", CanDragX = true, CanDragY = true,
      CanShake = "count[4], time[0.4], mag[0.03], action[rm001_jar_shaken]", OnLeftClick = "rm001_jar_click",
      Keywords = "rm001_jar_emptied:jar_empty" },
    { Name = "jar_empty", Image = "rm001/jar_empty.png", PassiveState = true },
    -- lp07's dials turn freely under the pointer; the lock snaps them to a place on release.
    { Name = "lp07_dial_free", CanDragRotate = "steps[0]" },
}
