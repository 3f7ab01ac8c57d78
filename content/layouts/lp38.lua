-- lp38, the stamp: ink counts only inside the print.
Volumes = { { From = { 0.4023, 0.3698 }, To = { 0.5977, 0.6302 }, Type = 0 } }
