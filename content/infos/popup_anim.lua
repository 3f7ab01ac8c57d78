-- How popups come and go. A popup shows with one of StartAnimations and hides with one of
-- EndAnimations, picked at random. Each animation is a list of steps; every step of an animation
-- starts at once, so these use one step each. Positions are fractions of the screen, relative to the
-- panel's own place; XFade gives the panel's alpha (0 to 1) at the start and the end of the step.
StartAnimations = { "drop_in", "rise_in" }
EndAnimations = { "lift_out", "sink_out" }

drop_in = { { From = { 0, -1 }, To = { 0, 0 }, Duration = 0.3, XFade = { 0, 1 } } }
rise_in = { { From = { 0, 1 }, To = { 0, 0 }, Duration = 0.3, XFade = { 0, 1 } } }
lift_out = { { From = { 0, 0 }, To = { 0, -1 }, Duration = 0.25, XFade = { 1, 0 } } }
sink_out = { { From = { 0, 0 }, To = { 0, 1 }, Duration = 0.25, XFade = { 1, 0 } } }
