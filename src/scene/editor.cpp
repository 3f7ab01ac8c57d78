#include "scene/editor.h"

#include <map>

#include "foundation/log.h"

namespace editor {

namespace {

// Filled while static objects are made, before main: a function-local table is made on first use.
std::map<std::string, EditorMaker>& Makers() {
    static std::map<std::string, EditorMaker> makers;
    return makers;
}

} // namespace

bool RegisterEditorKind(const std::string& kind, EditorMaker maker) {
    if (!maker)
        return false;
    return Makers().emplace(kind, std::move(maker)).second;
}

bool HasEditorKind(const std::string& kind) {
    return Makers().count(kind) != 0;
}

std::unique_ptr<Editor> MakeEditor(const std::string& kind, GameBase* edited) {
    auto found = Makers().find(kind);
    if (found == Makers().end()) {
        ELOG(MSG_WARNING) << "No " << kind << " editor in this build";
        return nullptr;
    }
    return found->second(edited);
}

} // namespace editor
