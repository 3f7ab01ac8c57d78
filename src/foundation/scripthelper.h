#pragma once
// The engine's layer over the Lua interpreter: states with the engine's allocator and natives, running
// files through the virtual file system, value handles and typed getters that fall back to a default.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/color.h"
#include "foundation/vec2.h"

struct lua_State;

namespace vfs {
class FileData;
}

namespace script {

// A handle to one value of one state. Nil, booleans, numbers and strings are copied out; tables and
// every other kind stay in the state's registry until the handle goes. An empty handle reads as nil.
// A handle must not outlive its state.
class LuaObject {
public:
    enum Type { kNil, kBoolean, kNumber, kString, kTable, kOther };

    LuaObject() = default;
    // Refers to the value at the stack index; the stack is left as it was.
    LuaObject(lua_State* state, int index);
    LuaObject(const LuaObject& other);
    LuaObject(LuaObject&& other) noexcept;
    LuaObject& operator=(const LuaObject& other);
    LuaObject& operator=(LuaObject&& other) noexcept;
    ~LuaObject();

    void Reset();
    lua_State* GetState() const { return state; }
    Type GetType() const { return type; }
    bool IsNil() const { return type == kNil; }
    bool IsBoolean() const { return type == kBoolean; }
    bool IsNumber() const { return type == kNumber; }
    bool IsString() const { return type == kString; }
    bool IsTable() const { return type == kTable; }

    // Zero, false or "" when the value is of another type.
    double GetNumber() const { return type == kNumber ? number : 0.0; }
    bool GetBoolean() const { return type == kBoolean && boolean; }
    const std::string& GetString() const { return text; }

    // Raw lookups; nil on anything that is not a table.
    LuaObject GetByName(std::string_view key) const;
    LuaObject GetByIndex(int index) const;
    // Entries counted by walking every key, not the length operator; 0 for a non-table.
    int GetCount() const;

    // Pushes the value (nil for an empty handle) onto its state's stack; nothing without a state.
    void Push() const;

private:
    lua_State* state = nullptr;
    Type type = kNil;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    int ref = -2; // LUA_NOREF
};

// States and files.
lua_State* NewState(bool openLibs);
void CloseState(lua_State* state);
bool DoFile(lua_State* state, const std::string& path);
bool DoBuffer(lua_State* state, const vfs::FileData& file);
// Runs one piece of script text (the console's commands): loaded and called protected with all
// results, which are dropped again. Returns the interpreter's status, 0 on success.
int DoString(lua_State* state, std::string_view text);
void* LuaAlloc(void* user, void* block, size_t oldSize, size_t newSize);
void LogLuaError(const char* message);

// Natives every state carries.
int LuaPrint(lua_State* state);
int LuaDoFile(lua_State* state);

// Typed getters. Key lookups are raw; a wrong type, a missing key or a lookup on something that is
// not a table gives the default.
void GetField(LuaObject& out, const LuaObject& table, std::string_view key);
void GetGlobal(LuaObject& out, lua_State* state, std::string_view name);
int ToInt(const LuaObject& value, int def);
int GetInt(const LuaObject& table, std::string_view key, int def);
bool GetBool(const LuaObject& table, std::string_view key, bool def);
float ToFloat(const LuaObject& value, float def);
float GetFloat(const LuaObject& table, std::string_view key, float def);
float GetGlobalFloat(std::string_view tableName, lua_State* state, std::string_view key, float def);
void ToString(std::string& out, const std::string& def, const LuaObject& value);
void GetString(std::string& out, const LuaObject& table, std::string_view key, const std::string& def);
void ToVec2(math::Vec2& out, const LuaObject& value, const math::Vec2& def);
void GetVec2(math::Vec2& out, const LuaObject& table, std::string_view key, const math::Vec2& def);
void ToColor(math::Color& out, const LuaObject& value, const math::Color& def);
void GetColor(math::Color& out, const LuaObject& table, std::string_view key, const math::Color& def);

} // namespace script
