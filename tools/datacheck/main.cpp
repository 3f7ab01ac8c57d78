// datacheck CONTENT_FOLDER [SOURCE_FOLDER]: exit 0 when the built content folder (and, when given, the
// content sources' picture recipes) pass every check without a finding, 1 otherwise, 2 when a folder cannot
// be checked.
#include <cstdio>
#include <iostream>

#include "data_check.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: datacheck CONTENT_FOLDER [SOURCE_FOLDER]\n");
        return 2;
    }
    const int findings = datacheck::CheckContent(argv[1], std::cout);
    if (findings < 0) {
        std::fprintf(stderr, "datacheck: cannot enter %s\n", argv[1]);
        return 2;
    }
    int recipeFindings = 0;
    if (argc == 3) {
        recipeFindings = datacheck::CheckRecipes(argv[2], std::cout);
        if (recipeFindings < 0) {
            std::fprintf(stderr, "datacheck: no picture recipe in %s\n", argv[2]);
            return 2;
        }
    }
    return findings == 0 && recipeFindings == 0 ? 0 : 1;
}
