#pragma once
// The developer's content report: errors that content checks find, kept as {kind, message}. The checks
// run only while the switch is on; the system itself never turns it on.
#include <string>
#include <vector>

namespace hom {

class HOMContentReport {
public:
    struct Entry {
        std::string message;
        int kind = 0;
    };
    static constexpr int kDataError = 3;

    static HOMContentReport& Instance() {
        static HOMContentReport report;
        return report;
    }
    void AddEntry(int kind, const std::string& message) { entries.push_back(Entry{message, kind}); }
    void AddDataError(const std::string& message) { AddEntry(kDataError, message); }

    static inline bool CheckSwitch = false;
    std::vector<Entry> entries;
};

} // namespace hom
