#pragma once
// Writes data back as Lua table text, one formatted line at a time.
#include <memory>
#include <string>

#include "foundation/color.h"
#include "foundation/file_io.h"
#include "foundation/vec2.h"

namespace script {

class WriteLua {
public:
    WriteLua() = default;
    WriteLua(const WriteLua&) = delete;
    WriteLua& operator=(const WriteLua&) = delete;
    ~WriteLua();

    // One file per writer: a second Open is refused. The text goes beside the path and replaces the file
    // there only when Close (or the destructor) finds it written whole.
    bool Open(const std::string& path);
    // False when the file was not open or any part of it failed to reach the disk; the old file is kept.
    bool Close();
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string Indent() const;
    void BeginTable(const std::string& name);
    void EndTable(bool nested);
    void WriteString(const std::string& key, const std::string& text);
    void WriteWString(const std::string& key, const std::wstring& text);
    void WriteInt(const std::string& key, int value);
    void WriteFloat(const std::string& key, float value);
    void WriteVec2(const std::string& key, const math::Vec2& value);
    void WriteColor(const std::string& key, const math::Color& value);

    // Text for a double-quoted literal: '"' escaped, '\' written as '/' (paths), line breaks and
    // other control bytes as escapes, so that the text reads back unchanged.
    static std::string Escape(const std::string& text);

    int GetDepth() const { return depth; }

private:
    void Write(const std::string& text);

    std::unique_ptr<util::FileIO> file;
    int depth = 0;
};

} // namespace script
