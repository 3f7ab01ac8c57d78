SFXGridData = 
{ 
   Looping = 0,
   SpawnContinuousC = 100,
}

SFXGrid = 
{ 
   { 
      ParticleSystem = "",
      Delay = 1.000000,
      Progress = 10.000000,
      Lines = 
      { 
         { 
            From = { 0.250000, 0.250000 },
            To = { 0.500000, 0.250000 },
         }, 
         { 
            From = { 0.500000, 0.250000 },
            To = { 0.500000, 0.500000 },
         }, 
      }, 
   }, 
   { 
      ParticleSystem = "",
      Delay = 0.000000,
      Progress = 10.000000,
      Lines = 
      { 
         { 
            From = { 0.250000, 0.625000 },
            To = { 0.750000, 0.625000 },
         }, 
      }, 
   }, 
}

