-- How popups come and go. A popup shows with one of StartAnimations and hides with one of
-- EndAnimations, picked at random. Each animation is a list of steps that play one after another;
-- a step slides the panel from From to To over Duration seconds. Popup panels cover the screen, so
-- (0, 0) is a popup's resting place.
StartAnimations = { "drop_in", "rise_in" }
EndAnimations = { "lift_out", "sink_out" }

drop_in = { { From = { 0, -1 }, To = { 0, 0 }, Duration = 0.3 } }
rise_in = { { From = { 0, 1 }, To = { 0, 0 }, Duration = 0.3 } }
lift_out = { { From = { 0, 0 }, To = { 0, -1 }, Duration = 0.25 } }
sink_out = { { From = { 0, 0 }, To = { 0, 1 }, Duration = 0.25 } }
