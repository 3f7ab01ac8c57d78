# CI builds each library and each test suite from a few combined files (a unity build): every header is
# then read once a batch, not once a file, and a build from scratch takes a fraction of the time. Files
# whose file-local names clash with a neighbour's in a batch are built apart (UnityApart.cmake).
option(ENGINE_UNITY "Build each library and test suite from combined sources" OFF)
set(ENGINE_UNITY_BATCH 8 CACHE STRING "Source files combined into one in a unity build")
include(UnityApart)

# engine_unity(target sources): the target built from combined sources when ENGINE_UNITY is on.
function(engine_unity target)
    if(NOT ENGINE_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENGINE_UNITY_BATCH})
    foreach(source ${ARGN})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        if(relative IN_LIST ENGINE_UNITY_APART)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# engine_library(name folder [RECURSE] DEPS ...): a static library of every .cpp/.c in the folder (with
# RECURSE, in its subfolders too), but for the files named after EXCLUDE. Include paths are rooted at src/.
function(engine_library name folder)
    cmake_parse_arguments(ARG "RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    else()
        file(GLOB sources CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    endif()
    foreach(skip ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${skip})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        engine_unity(${name} ${sources})
        if(ENGINE_FUZZ)
            target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# The test framework's headers, precompiled once for every suite: each suite that made its own spent
# a dozen seconds of a build on the same file.
function(_engine_test_pch)
    if(TARGET engine_test_pch)
        return()
    endif()
    add_library(engine_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_pch.cpp)
    target_link_libraries(engine_test_pch PRIVATE GTest::gtest GTest::gmock)
    # Every suite is built as threaded code (-pthread: SDL's flags define _REENTRANT for some of them):
    # a precompiled header is used only where the macros it was made with agree.
    target_compile_options(engine_test_pch PRIVATE -O0 -pthread)
    target_precompile_headers(engine_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>
        <memory> <functional> <filesystem>)
endfunction()

# engine_test(name folder [FILES ...] [WHOLE_SHARDS n] LIBS ...): one GoogleTest executable of the folder's
# .cpp files (or of the FILES named), each test registered with CTest. Test data is found through
# ENGINE_TEST_DATA. WHOLE_SHARDS cuts a long program's whole run into n processes side by side.
function(engine_test name folder)
    cmake_parse_arguments(ARG "" "WHOLE_SHARDS" "FILES;LIBS" ${ARGN})
    if(ARG_FILES)
        list(TRANSFORM ARG_FILES PREPEND ${CMAKE_SOURCE_DIR}/${folder}/ OUTPUT_VARIABLE sources)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    endif()
    if(NOT sources)
        return()
    endif()
    # Every suite checks for leaks after its last test in the sanitizer build, where it also sets the
    # runtime's defaults.
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/leak_check.cpp)
    if(ENGINE_SANITIZE)
        target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_options.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/os/keep_libraries_loaded.cpp)
    endif()
    engine_unity(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Test code gains nothing from optimisation but takes twice as long to build with it; the framework's
    # headers are shared through a precompiled header.
    target_compile_options(${name} PRIVATE -O0 -pthread)
    if(ENGINE_TEST_PCH)
        _engine_test_pch()
        target_precompile_headers(${name} REUSE_FROM engine_test_pch)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        ENGINE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        ENGINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ENGINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Programs that run whole get a display of their own where one can be made (tests/support/own_display.sh):
    # their windows would otherwise take the focus from the programs beside them, and one program's marks on
    # a shared display (a reset, a grab, a client that died) would reach the next.
    set(display)
    find_program(ENGINE_XVFB Xvfb)
    if(ENGINE_XVFB)
        set(display ${CMAKE_SOURCE_DIR}/tests/support/own_display.sh)
    endif()
    if(ENGINE_SANITIZE)
        # Under the sanitizers a process start (GL context, content) costs several times a test, so the
        # program runs whole, cut into shards that run side by side; a failing shard names its tests.
        set(shards 4)
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}.shard${shard} COMMAND ${display} $<TARGET_FILE:${name}> --gtest_brief=1
                WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT 1800 LABELS sanitizer_shard
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES TIMEOUT 300)
    endif()
    # The whole program in one process as well: a test must not depend on running alone, nor on what the
    # tests before it left behind. Once, in the plain build; the sanitizer build runs only whole programs.
    if(NOT ENGINE_SANITIZE AND NOT ENGINE_TSAN)
        if(ARG_WHOLE_SHARDS AND ARG_WHOLE_SHARDS GREATER 1)
            math(EXPR last "${ARG_WHOLE_SHARDS} - 1")
            foreach(shard RANGE ${last})
                add_test(NAME ${name}.whole_program.shard${shard} COMMAND ${display} $<TARGET_FILE:${name}>
                    --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
                set_tests_properties(${name}.whole_program.shard${shard} PROPERTIES TIMEOUT 900
                    LABELS whole_program COST 10000
                    ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_WHOLE_SHARDS};GTEST_SHARD_INDEX=${shard}")
            endforeach()
        else()
            add_test(NAME ${name}.whole_program COMMAND ${display} $<TARGET_FILE:${name}> --gtest_brief=1
                WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            # Started first: the longest entries, they would otherwise end the run alone.
            set_tests_properties(${name}.whole_program PROPERTIES TIMEOUT 900 LABELS whole_program COST 10000)
        endif()
    endif()
endfunction()

# The target named by one link item, or nothing: "$<LINK_ONLY:x>" and "$<LINK_LIBRARY:FEATURE,x>" name x.
function(_engine_link_item_target out item)
    set(name "${item}")
    if(name MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(name "${CMAKE_MATCH_1}")
    endif()
    if(name MATCHES "^\\$<LINK_LIBRARY:[A-Za-z_]+,(.*)>$")
        set(name "${CMAKE_MATCH_1}")
    endif()
    if(name MATCHES "[$<>]" OR NOT TARGET "${name}")
        set(name "")
    endif()
    set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The targets the target links, directly or through others (not itself).
function(_engine_link_closure out target)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(properties INTERFACE_LINK_LIBRARIES)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            list(APPEND properties LINK_LIBRARIES)
        endif()
        foreach(property ${properties})
            get_target_property(items ${current} ${property})
            if(NOT items)
                continue()
            endif()
            foreach(item ${items})
                _engine_link_item_target(name "${item}")
                if(name)
                    list(APPEND queue ${name})
                endif()
            endforeach()
        endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# engine_link_whole(dir libraries...): every program defined in dir and below links the libraries whole
# (all their objects), so that what registers itself when the program starts is never left out. A whole
# library must come once on the link line: one that a program names itself and also reaches through
# another of its libraries would come twice (CMake keeps the program's own order, then adds what the
# others need after them), so the program's own mention goes and the other library brings it.
function(engine_link_whole dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "EXECUTABLE")
            continue()
        endif()
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            set(reached)
            foreach(item ${direct})
                _engine_link_item_target(name "${item}")
                if(name)
                    _engine_link_closure(closure ${name})
                    list(APPEND reached ${closure})
                endif()
            endforeach()
            set(kept)
            foreach(item ${direct})
                if(item IN_LIST ARGN AND item IN_LIST reached)
                    continue()
                endif()
                list(APPEND kept "${item}")
            endforeach()
            set_property(TARGET ${target} PROPERTY LINK_LIBRARIES "${kept}")
        endif()
        foreach(library ${ARGN})
            set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
        endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        engine_link_whole(${subdir} ${ARGN})
    endforeach()
endfunction()
