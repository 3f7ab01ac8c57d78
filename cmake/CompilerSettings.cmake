# Warnings, the relative source paths the log prints, and the sanitizer build.
add_compile_options(-Wall -Wextra)
# Single-precision formulas (the screen-vertex builders, volume and pitch maths) give the same results
# on every processor: no fused multiply-add contraction.
add_compile_options(-ffp-contract=off)
# Log entries name their source file relative to the project root ("src/foundation/log.cpp").
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
# A compiler cache with a base folder hands the compiler paths relative to the build folder
# ("../src/..."); when that folder sits in the project root, they name the same files.
get_filename_component(build_parent ${CMAKE_BINARY_DIR} DIRECTORY)
if(build_parent STREQUAL CMAKE_SOURCE_DIR)
    add_compile_options("-fmacro-prefix-map=../=")
endif()
# A debug-information flag after the build type's own: CI, which builds every configuration from scratch,
# keeps line tables only (-g1), all a sanitizer's stack trace needs, and builds a quarter faster.
set(ENGINE_DEBUG_INFO "" CACHE STRING "Debug-information flag after the build type's (-g1: line tables only)")
if(ENGINE_DEBUG_INFO)
    add_compile_options(${ENGINE_DEBUG_INFO})
endif()
# lld links the large test and bench programs several times faster than the default linker.
find_program(ENGINE_LLD ld.lld)
if(ENGINE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
# 64-bit file offsets for fseeko/ftello.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# The sanitizer build and the fuzz targets, which share it, carry AddressSanitizer and
# UndefinedBehaviorSanitizer. ENGINE_ASAN is the code's own test for the first: GCC says so in
# __SANITIZE_ADDRESS__, clang 14 does not. The engine's libraries alone give the fuzzer coverage
# (engine_library), not the test programs that share the build.
if(ENGINE_SANITIZE OR ENGINE_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(ENGINE_ASAN=1)
endif()
if(ENGINE_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
endif()

# ThreadSanitizer build for the tests of work shared with a worker thread (./dev tsan).
option(ENGINE_TSAN "Build with ThreadSanitizer" OFF)
# ENGINE_TSAN is the code's own test for it: clang 14 does not define GCC's __SANITIZE_THREAD__.
if(ENGINE_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(ENGINE_TSAN=1)
endif()
