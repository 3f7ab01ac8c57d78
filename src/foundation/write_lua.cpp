/*
 * Builds Lua table text piece by piece and passes it to one file. The typed writers turn a key and
 * a value into an indented line ending in a comma, and BeginTable and EndTable move the depth that
 * sets the indent, so they must be paired. All output goes through Write, which silently drops
 * text while no file is open; Open therefore comes first.
 */
#include "foundation/write_lua.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "foundation/log.h"
#include "foundation/string_util.h"

namespace script {

namespace {

// Formats into the writer's 1024-byte buffer, growing it for longer output rather than cutting it.
std::string FormatV(const char* format, va_list args) {
    char buffer[1024];
    // vsnprintf uses up the va_list it is given, so the first pass works on a copy and leaves args
    // fresh for a second one.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0) {
        return std::string();
    }
    // length leaves out the terminating zero: 1023 characters still fit the buffer, 1024 need the
    // second pass.
    if (static_cast<size_t>(length) < sizeof buffer) {
        return std::string(buffer, length);
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), length);
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

// "%f" of the value. Infinities and NaN have no Lua literal ("inf" would read back as an unset global,
// "-nan" would stop the whole file from loading), so they are written as the divisions that make them.
std::string Number(float value) {
    if (std::isnan(value)) {
        return "(0/0)";
    }
    if (std::isinf(value)) {
        return value > 0 ? "(1/0)" : "(-1/0)";
    }
    // "%f" keeps six decimals, so 0.0000001 is written as 0.000000.
    return Format("%f", static_cast<double>(value));
}

} // namespace

WriteLua::~WriteLua() = default;

bool WriteLua::Open(const std::string& path) {
    // file stays set after Close and after a failed Open, so each writer gets a single attempt.
    if (file) {
        ELOG(MSG_WARNING) << "WriteLua file already open: unable to open at " << path;
        return false;
    }
    file = std::make_unique<util::FileIO>();
    if (!file->Open(path, util::FILE_WRITE | util::FILE_TEXT_OUTPUT | util::FILE_REPLACE)) {
        ELOG(MSG_WARNING) << "Unable to open WriteLua file at " << path;
        return false;
    }
    return true;
}

bool WriteLua::Close() {
    if (!file || !file->IsOpen()) {
        return false;
    }
    return file->Close();
}

void WriteLua::Write(const std::string& text) {
    if (file && file->IsOpen()) {
        file->WriteString(text);
    }
}

void WriteLua::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    Write(text);
}

void WriteLua::PrintLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    // The formatted text is appended, not used as a format again, so a '%' that came in through an
    // argument is written as it is.
    Write(Indent() + text + "\n");
}

std::string WriteLua::Indent() const {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "   ";
    }
    return text;
}

// An empty name writes the brace alone, which starts an unnamed table inside another. The brace
// takes the outer indent, and the fields after it go three spaces deeper.
void WriteLua::BeginTable(const std::string& name) {
    const std::string indent = Indent();
    if (!name.empty()) {
        Write(Format("%s%s = \n", indent.c_str(), name.c_str()));
    }
    Write(Format("%s{ \n", indent.c_str()));
    ++depth;
}

void WriteLua::EndTable(bool nested) {
    // A surplus EndTable leaves depth at 0 instead of making it negative.
    if (depth > 0) {
        --depth;
    }
    // Taken after the decrement, so that the closing brace lines up with its opening one.
    const std::string indent = Indent();
    // A nested table is a field of the outer one and needs the comma; a top-level table is a
    // statement of its own, followed by a blank line.
    Write(Format(nested ? "%s}, \n" : "%s}\n\n", indent.c_str()));
}

void WriteLua::WriteString(const std::string& key, const std::string& text) {
    // Only the text is escaped. The key is written as given, so it must already be valid on the
    // left of a Lua assignment.
    Write(Format("%s%s = \"%s\",\n", Indent().c_str(), key.c_str(), Escape(text).c_str()));
}

void WriteLua::WriteWString(const std::string& key, const std::wstring& text) {
    WriteString(key, util::ToNarrow(text));
}

void WriteLua::WriteInt(const std::string& key, int value) {
    Write(Format("%s%s = %i,\n", Indent().c_str(), key.c_str(), value));
}

void WriteLua::WriteFloat(const std::string& key, float value) {
    Write(Indent() + key + " = " + Number(value) + ",\n");
}

void WriteLua::WriteVec2(const std::string& key, const math::Vec2& value) {
    Write(Indent() + key + " = { " + Number(value.x) + ", " + Number(value.y) + " },\n");
}

void WriteLua::WriteColor(const std::string& key, const math::Color& value) {
    Write(Indent() + key + " = { " + Number(value.r) + ", " + Number(value.g) + ", " + Number(value.b) +
          ", " + Number(value.a) + " },\n");
}

std::string WriteLua::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 128 up, such as those of UTF-8 text, pass through unchanged
        // instead of counting as negative and below 32.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += '/';
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 32 || c == 127) {
            // Three digits, so that a digit after it is not taken into the escape.
            char buffer[8];
            // Byte 1 before the character '2' becomes "\0012", which Lua reads as byte 1 and then
            // '2'; "\12" would be read as byte 12.
            std::snprintf(buffer, sizeof buffer, "\\%03u", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace script
