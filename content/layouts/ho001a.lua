-- The counter close-up's layout: nothing placed; the objects stand where the room file puts them.
Waypoints = {}
Links = {}
Paths = {}
Volumes = {}
