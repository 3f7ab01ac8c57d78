// datacheck CONTENT_FOLDER: exit 0 when the built content folder passes every check without a finding, 1
// otherwise, 2 when the folder cannot be checked.
#include <cstdio>
#include <iostream>

#include "data_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datacheck CONTENT_FOLDER\n");
        return 2;
    }
    const int findings = datacheck::CheckContent(argv[1], std::cout);
    if (findings < 0) {
        std::fprintf(stderr, "datacheck: cannot enter %s\n", argv[1]);
        return 2;
    }
    return findings == 0 ? 0 : 1;
}
