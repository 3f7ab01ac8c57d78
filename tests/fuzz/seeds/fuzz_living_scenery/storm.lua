Lightning = { MinInterval = 0.1, MaxInterval = 0.2, MinTrigger = 2, MaxTrigger = 4, Duration = 0.05, FlashLayer = "flash", Bolts = { { From = { 0.1, 0 }, To = { 0.3, 0.5 } }, {} } }
