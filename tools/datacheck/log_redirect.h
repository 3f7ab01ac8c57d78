/*
 * Swaps the log's first hook and the routing of each level for a collector, and its destructor
 * puts the saved values back. Redirects may nest if they end in reverse order, and the list must
 * outlive the redirect that fills it.
 */
#pragma once
// Routes every log entry to a list of lines alone while it lives, and puts the log back afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace datacheck {

class LogRedirect {
public:
    explicit LogRedirect(std::vector<std::string>& lines) {
        util::Log& log = util::Log::Instance();
        savedHook = log.firstHook;
        for (int level = 0; level < util::Log::kLevels; ++level) {
            savedRouting[level] = log.routing[level];
            log.routing[level] = util::LOG_ROUTE_HOOK1;
        }
        log.firstHook = &Collect;
        // Remembers an outer redirect's list, so that it goes on collecting once this one ends.
        savedLines = Lines();
        Lines() = &lines;
    }
    ~LogRedirect() {
        util::Log& log = util::Log::Instance();
        log.firstHook = savedHook;
        for (int level = 0; level < util::Log::kLevels; ++level)
            log.routing[level] = savedRouting[level];
        Lines() = savedLines;
    }
    LogRedirect(const LogRedirect&) = delete;
    LogRedirect& operator=(const LogRedirect&) = delete;

private:
    // The hook is a plain function without an object, so the current list is kept in a static that
    // all redirects share.
    static std::vector<std::string>*& Lines() {
        static std::vector<std::string>* lines = nullptr;
        return lines;
    }
    static void Collect(const char* text) {
        if (Lines() != nullptr && text != nullptr)
            Lines()->push_back(text);
    }

    util::LogTextHook savedHook = nullptr;
    uint32_t savedRouting[util::Log::kLevels] = {};
    std::vector<std::string>* savedLines = nullptr;
};

} // namespace datacheck
