#pragma once
// A whole file in one read. Reading through istreambuf_iterator costs a call a byte, which under the
// sanitizers made reading a screenshot back a good part of a test.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// The file's bytes, or an empty container when it cannot be opened.
template <class Bytes = std::string>
Bytes FileBytes(const std::filesystem::path& path) {
    Bytes bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return bytes;
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return bytes;
    in.seekg(0);
    bytes.resize(size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

}
