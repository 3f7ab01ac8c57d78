-- Named numeric constants shared by the data files.
Constants = {
    KEY_ESCAPE = 27,
    KEY_F3 = 114,
    KEY_F11 = 122,
}
