// Only the platform layers speak to the system libraries (window, drawing, sound, video); the engine
// above them calls our layers. The engine's libraries form one-way layers: the engine_library lines of
// the root CMakeLists.txt, in their order, are the layering, and no file includes a later library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Layering, OnlyThePlatformLayersIncludeTheSystemLibraries) {
    const fs::path src = fs::path(ENGINE_SOURCE_DIR) / "src";
    const fs::path platform = src / "platform";
    const std::regex library(R"(^\s*#\s*include\s*[<"](SDL|GL/|GLES|EGL/|epoxy/|AL/|libav|libswscale))");
    std::vector<std::string> offenders;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        ++files;
        if (fs::relative(path, platform).string().rfind("..", 0) != 0)
            continue; // inside src/platform
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, library))
                offenders.push_back(fs::relative(path, src).string() + ":" + std::to_string(number) + " " +
                                    line);
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

struct DeclaredLibrary {
    std::string name;
    std::string folder; // relative to the root, "src/hom"
    std::vector<std::string> deps;
};

// The engine_library(name folder [RECURSE] DEPS ...) calls of the root's CMakeLists.txt, in order; what a
// target_link_libraries call of the same file adds to one of them counts with its DEPS.
std::vector<DeclaredLibrary> ReadLibraries(const fs::path& root) {
    std::ifstream in(root / "CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::regex call(R"(^\s*engine_library\(([^)]*)\))", std::regex::multiline);
    std::vector<DeclaredLibrary> libraries;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), call); it != std::sregex_iterator(); ++it) {
        std::istringstream words((*it)[1].str());
        DeclaredLibrary library;
        words >> library.name >> library.folder;
        std::string word;
        bool inDeps = false;
        while (words >> word) {
            if (word == "DEPS" || word == "EXCLUDE" || word == "RECURSE")
                inDeps = word == "DEPS";
            else if (inDeps)
                library.deps.push_back(word);
        }
        libraries.push_back(library);
    }
    const std::regex link(R"(^\s*target_link_libraries\(([^)]*)\))", std::regex::multiline);
    for (auto it = std::sregex_iterator(all.begin(), all.end(), link); it != std::sregex_iterator(); ++it) {
        std::istringstream words((*it)[1].str());
        std::string name;
        words >> name;
        auto found = std::find_if(libraries.begin(), libraries.end(),
                                  [&](const DeclaredLibrary& library) { return library.name == name; });
        if (found == libraries.end())
            continue;
        std::string word;
        while (words >> word)
            if (word != "PUBLIC" && word != "PRIVATE" && word != "INTERFACE")
                found->deps.push_back(word);
    }
    return libraries;
}

// The library of a file under the root: the one with the longest folder that holds it, or -1.
int LibraryOf(const std::vector<DeclaredLibrary>& libraries, const std::string& relative) {
    int found = -1;
    size_t longest = 0;
    for (size_t i = 0; i < libraries.size(); ++i) {
        const std::string prefix = libraries[i].folder + "/";
        if (relative.rfind(prefix, 0) == 0 && prefix.size() > longest) {
            found = int(i);
            longest = prefix.size();
        }
    }
    return found;
}

// Every quoted include under root/src that reaches a library declared after the including file's own,
// as "file:line includes <target> (<library> above <library>)"; files outside every library are named
// too, since nothing then holds them to the order.
std::vector<std::string> UpwardIncludes(const fs::path& root, const std::vector<DeclaredLibrary>& libraries) {
    const fs::path src = root / "src";
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> offenders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() &&
            (path.extension() == ".cpp" || path.extension() == ".h" || path.extension() == ".c"))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, root).generic_string();
        const int own = LibraryOf(libraries, relative);
        if (own < 0) {
            offenders.push_back(relative + " belongs to no library");
            continue;
        }
        std::ifstream in(path);
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.find("include") == std::string::npos || !std::regex_search(line, match, include))
                continue;
            // Include paths are rooted at src/; a name beside the file is the file's own folder.
            fs::path target = src / match[1].str();
            if (!fs::exists(target))
                target = path.parent_path() / match[1].str();
            if (!fs::exists(target))
                continue;
            const std::string targetName =
                fs::relative(fs::weakly_canonical(target), fs::weakly_canonical(root)).generic_string();
            const int reached = LibraryOf(libraries, targetName);
            if (reached > own)
                offenders.push_back(relative + ":" + std::to_string(number) + " includes " + match[1].str() +
                                    " (" + libraries[reached].name + " above " + libraries[own].name + ")");
        }
    }
    return offenders;
}

// Each library's DEPS that name an engine library name one declared before it.
std::vector<std::string> UpwardDeps(const std::vector<DeclaredLibrary>& libraries) {
    std::map<std::string, size_t> order;
    for (size_t i = 0; i < libraries.size(); ++i)
        order[libraries[i].name] = i;
    std::vector<std::string> offenders;
    for (size_t i = 0; i < libraries.size(); ++i)
        for (const std::string& dep : libraries[i].deps)
            if (auto found = order.find(dep); found != order.end() && found->second >= i)
                offenders.push_back(libraries[i].name + " -> " + dep);
    return offenders;
}

TEST(Layering, EveryIncludeUnderSrcReachesOnlyItsOwnOrAnEarlierLibrary) {
    const fs::path root(ENGINE_SOURCE_DIR);
    const std::vector<DeclaredLibrary> libraries = ReadLibraries(root);
    ASSERT_GE(libraries.size(), 2u) << "no engine_library lines read from " << root / "CMakeLists.txt";
    EXPECT_TRUE(UpwardIncludes(root, libraries).empty())
        << ::testing::PrintToString(UpwardIncludes(root, libraries));
    EXPECT_TRUE(UpwardDeps(libraries).empty()) << ::testing::PrintToString(UpwardDeps(libraries));
}

// A tree of libraries: the lowest includes a higher one once and names two higher ones as its own, once in
// its DEPS and once through target_link_libraries; the higher one's includes of the lowest and of itself
// are in order; a folder is declared by no library.
TEST(Layering, AnUpwardIncludeIsFoundAndNamedByFileAndLine) {
    const fs::path root = fs::path(ENGINE_TEST_DATA) / "layering";
    const std::vector<DeclaredLibrary> libraries = ReadLibraries(root);
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[0].name, "low");
    EXPECT_EQ(libraries[1].folder, "src/high");
    EXPECT_EQ(UpwardIncludes(root, libraries),
              (std::vector<std::string>{"src/loose/loose.h belongs to no library",
                                        "src/low/low.h:3 includes high/high.h (high above low)"}));
    EXPECT_EQ(UpwardDeps(libraries), (std::vector<std::string>{"low -> top", "low -> high"}));
}

} // namespace
