// The test framework's precompiled header is made from this file.
