Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.200000, 0.780000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.550000, 0.800000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 1.050000, 0.790000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.900000, 0.220000 },
      Type = 2,
      Rot = 0.000000,
      Layer = 5,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.250000, 0.500000 },
      Type = 2,
      Rot = 0.000000,
      Layer = 0,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.500000, 0.500000 },
      Type = 2,
      Rot = 0.000000,
      Layer = 0,
      Alignment = 0,
   }, 
}

Links = 
{ 
   { 
      LinkFrom = 1,
      LinkTo = 2,
   }, 
   { 
      LinkFrom = 2,
      LinkTo = 3,
   }, 
   { 
      LinkFrom = 5,
      LinkTo = 6,
   }, 
}

Paths = 
{ 
   { 
      1,
      2,
      3,
   }, 
   { 
      5,
      6,
   }, 
}

Volumes = 
{ 
   { 
      From = { 0.550000, 0.720000 },
      To = { 0.800000, 0.780000 },
      Type = 0,
   }, 
   { 
      From = { 0.625000, 0.250000 },
      To = { 0.750000, 0.750000 },
      Type = 0,
   }, 
}

