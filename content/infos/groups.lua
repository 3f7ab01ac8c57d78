-- Item groups that hidden-object scenes count together: the texts for one, several and no remaining items.
Groups = {
    { Name = "tickets", Description = "HO_TICKETS", Singular = "HO_TICKETS_ONE", Plural = "HO_TICKETS_MANY",
      Zero = "HO_TICKETS_NONE" },
    { Name = "paper", Description = "HO_PAPER" },
    -- lp03's umbrella stand.
    { Name = "lp03_umbrellas", Singular = "LP03_UMBRELLAS_ONE", Plural = "LP03_UMBRELLAS_MANY",
      Zero = "LP03_UMBRELLAS_NONE" },
    { Name = "lp03_canes", Singular = "LP03_CANES_ONE", Plural = "LP03_CANES_MANY", Zero = "LP03_CANES_NONE" },
}
