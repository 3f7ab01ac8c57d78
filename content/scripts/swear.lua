-- Words the name boxes replace. From: one word or a list ("?" matches any one letter);
-- To: the replacement ("-" when absent). A replacement must not contain its own words.
Swear = {
    { From = { "damn", "d?mn" }, To = "****" },
    { From = "hell", To = "****" },
    { From = { "bastard", "b?stard" }, To = "*******" },
}
