-- Item groups that hidden-object scenes count together: the texts for one, several and no remaining items.
Groups = {
    { Name = "tickets", Description = "HO_TICKETS", Singular = "HO_TICKETS_ONE", Plural = "HO_TICKETS_MANY",
      Zero = "HO_TICKETS_NONE" },
    { Name = "paper", Description = "HO_PAPER" },
}
