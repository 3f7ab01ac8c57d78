-- The game loads this sprite set at start-up: the rooms' and close-ups' pictures that carry words, each
-- named as the room or close-up names its picture ("<folder>/<picture>"), so that the item takes it from
-- here, in the player's language (the pictures are made by make_lettering.sh).
Sprites = {
    -- The booking hall: the timetable poster, the ticket window's sign, the timetable ledger, a ticket.
    { Name = "rm002/poster.png", ImageFile = "rm002_poster.png", SpriteC = 1, Localized = true },
    { Name = "rm002/sign.png", ImageFile = "rm002_sign.png", SpriteC = 1, Localized = true },
    { Name = "rm002/ledger.png", ImageFile = "rm002_ledger.png", SpriteC = 1, Localized = true },
    { Name = "rm002/ticket.png", ImageFile = "rm002_ticket.png", SpriteC = 1, Localized = true },
    -- The counter's three numbered tickets.
    { Name = "ho001a/ticket001.png", ImageFile = "ho001a_ticket001.png", SpriteC = 1, Localized = true },
    { Name = "ho001a/ticket002.png", ImageFile = "ho001a_ticket002.png", SpriteC = 1, Localized = true },
    { Name = "ho001a/ticket003.png", ImageFile = "ho001a_ticket003.png", SpriteC = 1, Localized = true },
    -- The tea room's calendar, today's leaf and tomorrow's.
    { Name = "rm004/calendar.png", ImageFile = "rm004_calendar.png", SpriteC = 1, Localized = true },
    { Name = "rm004/calendar_next.png", ImageFile = "rm004_calendar_next.png", SpriteC = 1, Localized = true },
    -- The safe's key that tries the code.
    { Name = "mg002a/safe_submit.png", ImageFile = "mg002a_safe_submit.png", SpriteC = 1, Localized = true },
    -- The torn timetable's nine pieces.
    { Name = "mg004a/poster_001.png", ImageFile = "mg004a_poster_001.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_002.png", ImageFile = "mg004a_poster_002.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_003.png", ImageFile = "mg004a_poster_003.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_004.png", ImageFile = "mg004a_poster_004.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_005.png", ImageFile = "mg004a_poster_005.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_006.png", ImageFile = "mg004a_poster_006.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_007.png", ImageFile = "mg004a_poster_007.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_008.png", ImageFile = "mg004a_poster_008.png", SpriteC = 1, Localized = true },
    { Name = "mg004a/poster_009.png", ImageFile = "mg004a_poster_009.png", SpriteC = 1, Localized = true },
    -- The parcel scale with its dial; the track diagram's board with its places' names.
    { Name = "mg005a/stand.png", ImageFile = "mg005a_stand.png", SpriteC = 1, Localized = true },
    { Name = "mg006a/board.png", ImageFile = "mg006a_board.png", SpriteC = 1, Localized = true },
    -- The copying press with its sheet; the tea caddy and Ivy's recipe card.
    { Name = "mg007a/press.png", ImageFile = "mg007a_press.png", SpriteC = 1, Localized = true },
    { Name = "mg008a/caddy.png", ImageFile = "mg008a_caddy.png", SpriteC = 1, Localized = true },
    { Name = "mg008a/recipe.png", ImageFile = "mg008a_recipe.png", SpriteC = 1, Localized = true },
    -- The gallery's parcels: the claim label and its ticket, the strongbox's and the hatbox lock's words.
    { Name = "lp04/label.png", ImageFile = "lp04_label.png", SpriteC = 1, Localized = true },
    { Name = "lp04/ticket.png", ImageFile = "lp04_ticket.png", SpriteC = 1, Localized = true },
    { Name = "lp06/strongbox.png", ImageFile = "lp06_strongbox.png", SpriteC = 1, Localized = true },
    { Name = "lp07/hatbox.png", ImageFile = "lp07_hatbox.png", SpriteC = 1, Localized = true },
    -- The van's puzzles: the clockmaker's board, the railway poster's tiles, the button box, the balance, the
    -- postcards, the moor map's halves, the card table and the paint shelf.
    { Name = "lp16/board.png", ImageFile = "lp16_board.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile001.png", ImageFile = "lp20_tile001.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile002.png", ImageFile = "lp20_tile002.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile003.png", ImageFile = "lp20_tile003.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile004.png", ImageFile = "lp20_tile004.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile005.png", ImageFile = "lp20_tile005.png", SpriteC = 1, Localized = true },
    { Name = "lp20/tile006.png", ImageFile = "lp20_tile006.png", SpriteC = 1, Localized = true },
    { Name = "lp21/wall.png", ImageFile = "lp21_wall.png", SpriteC = 1, Localized = true },
    { Name = "lp25/van.png", ImageFile = "lp25_van.png", SpriteC = 1, Localized = true },
    { Name = "lp28/sea1.png", ImageFile = "lp28_sea1.png", SpriteC = 1, Localized = true },
    { Name = "lp28/sea2.png", ImageFile = "lp28_sea2.png", SpriteC = 1, Localized = true },
    { Name = "lp28/hills1.png", ImageFile = "lp28_hills1.png", SpriteC = 1, Localized = true },
    { Name = "lp28/hills2.png", ImageFile = "lp28_hills2.png", SpriteC = 1, Localized = true },
    { Name = "lp28/town1.png", ImageFile = "lp28_town1.png", SpriteC = 1, Localized = true },
    { Name = "lp28/town2.png", ImageFile = "lp28_town2.png", SpriteC = 1, Localized = true },
    { Name = "lp31/half1.png", ImageFile = "lp31_half1.png", SpriteC = 1, Localized = true },
    { Name = "lp31/half2.png", ImageFile = "lp31_half2.png", SpriteC = 1, Localized = true },
    { Name = "lp33/felt.png", ImageFile = "lp33_felt.png", SpriteC = 1, Localized = true },
    { Name = "lp39/shelf.png", ImageFile = "lp39_shelf.png", SpriteC = 1, Localized = true },
    -- The lost property office with its sign, and the stamped slip of a returned parcel.
    { Name = "rm048/office.png", ImageFile = "rm048_office.png", SpriteC = 1, Localized = true },
    { Name = "rm048/returned.png", ImageFile = "gallery_returned.png", SpriteC = 1, Localized = true },
    { Name = "rm049/returned.png", ImageFile = "gallery_returned.png", SpriteC = 1, Localized = true },
    -- The gallery's locks: the suitcase's tag (lp05) and the signal board (lp05b).
    { Name = "lp05/case.png", ImageFile = "lp05_case.png", SpriteC = 1, Localized = true },
    { Name = "lp05b/board.png", ImageFile = "lp05b_board.png", SpriteC = 1, Localized = true },
    -- The hatbox's sixpence, in the hatbox and in the drawer, and the drawer with its card.
    { Name = "lp01/coin.png", ImageFile = "lp01_coin.png", SpriteC = 1, Localized = true },
    { Name = "lp02/coin.png", ImageFile = "lp01_coin.png", SpriteC = 1, Localized = true },
    { Name = "lp02/drawer.png", ImageFile = "lp02_drawer.png", SpriteC = 1, Localized = true },
    -- The collection puzzles' cloths with their titles.
    { Name = "lp10/card.png", ImageFile = "lp10_card.png", SpriteC = 1, Localized = true },
    { Name = "lp11/table.png", ImageFile = "lp11_table.png", SpriteC = 1, Localized = true },
    { Name = "lp12/felt.png", ImageFile = "lp12_felt.png", SpriteC = 1, Localized = true },
    { Name = "lp13/table.png", ImageFile = "lp13_table.png", SpriteC = 1, Localized = true },
    { Name = "lp14/counter.png", ImageFile = "lp14_counter.png", SpriteC = 1, Localized = true },
    -- The counter's penny stamp, the album's stamps, the labels that spell a name and the town stickers.
    { Name = "ho001a/stamp.png", ImageFile = "ho001a_stamp.png", SpriteC = 1, Localized = true },
    { Name = "lp22/stamp_a.png", ImageFile = "lp22_stamp_a.png", SpriteC = 1, Localized = true },
    { Name = "lp22/stamp_b.png", ImageFile = "lp22_stamp_b.png", SpriteC = 1, Localized = true },
    { Name = "lp22/stamp_c.png", ImageFile = "lp22_stamp_c.png", SpriteC = 1, Localized = true },
    { Name = "lp22/stamp_d.png", ImageFile = "lp22_stamp_d.png", SpriteC = 1, Localized = true },
    { Name = "lp23/tag1.png", ImageFile = "lp23_tag1.png", SpriteC = 1, Localized = true },
    { Name = "lp23/tag2.png", ImageFile = "lp23_tag2.png", SpriteC = 1, Localized = true },
    { Name = "lp23/tag3.png", ImageFile = "lp23_tag3.png", SpriteC = 1, Localized = true },
    { Name = "lp23/tag4.png", ImageFile = "lp23_tag4.png", SpriteC = 1, Localized = true },
    { Name = "lp27/bath.png", ImageFile = "lp27_bath.png", SpriteC = 1, Localized = true },
    { Name = "lp27/york.png", ImageFile = "lp27_york.png", SpriteC = 1, Localized = true },
    { Name = "lp27/ely.png", ImageFile = "lp27_ely.png", SpriteC = 1, Localized = true },
    { Name = "lp27/rye.png", ImageFile = "lp27_rye.png", SpriteC = 1, Localized = true },
    -- The weights of the parcel scale (mg005a) and the balance's parcels (lp25).
    { Name = "mg005a/weight_1.png", ImageFile = "mg005a_weight_1.png", SpriteC = 1, Localized = true },
    { Name = "mg005a/weight_2.png", ImageFile = "mg005a_weight_2.png", SpriteC = 1, Localized = true },
    { Name = "mg005a/weight_3.png", ImageFile = "mg005a_weight_3.png", SpriteC = 1, Localized = true },
    { Name = "mg005a/weight_4.png", ImageFile = "mg005a_weight_4.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_1kg.png", ImageFile = "lp25_parcel_1kg.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_2kg.png", ImageFile = "lp25_parcel_2kg.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_3kg.png", ImageFile = "lp25_parcel_3kg.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_5kg.png", ImageFile = "lp25_parcel_5kg.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_6kg.png", ImageFile = "lp25_parcel_6kg.png", SpriteC = 1, Localized = true },
    { Name = "lp25/parcel_7kg.png", ImageFile = "lp25_parcel_7kg.png", SpriteC = 1, Localized = true },
    -- The platform's station sign, and the postcard's nine tiles (lp19).
    { Name = "rm001/sign.png", ImageFile = "rm001_sign.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile001.png", ImageFile = "lp19_tile001.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile002.png", ImageFile = "lp19_tile002.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile003.png", ImageFile = "lp19_tile003.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile004.png", ImageFile = "lp19_tile004.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile005.png", ImageFile = "lp19_tile005.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile006.png", ImageFile = "lp19_tile006.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile007.png", ImageFile = "lp19_tile007.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile008.png", ImageFile = "lp19_tile008.png", SpriteC = 1, Localized = true },
    { Name = "lp19/tile009.png", ImageFile = "lp19_tile009.png", SpriteC = 1, Localized = true },
    -- The main menu's backdrop and the story's opening letter.
    { Name = "ui_img/menu_bg.png", ImageFile = "menu_bg.png", SpriteC = 1, Localized = true },
    { Name = "story/letter.jpg", ImageFile = "story_letter.jpg", SpriteC = 1, Localized = true },
}
