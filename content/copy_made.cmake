# cmake -DFROM=<folder> -DTO=<build folder> -P copy_made.cmake: the content and the data archive another
# build made, copied into this build folder, without that build's own CMake files. Files already there
# with the same time are left as they are.
foreach(part content content_archive)
    file(COPY ${FROM}/${part}/ DESTINATION ${TO}/${part}
        PATTERN CMakeFiles EXCLUDE PATTERN CTestTestfile.cmake EXCLUDE PATTERN cmake_install.cmake EXCLUDE)
endforeach()
