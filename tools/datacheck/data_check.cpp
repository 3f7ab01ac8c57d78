/*
 * Runs the checks over a content folder and writes a report with one section per table or check.
 * CheckContent makes the folder the working folder, runs CheckTables and CheckContentFiles as the
 * bits in checks ask, and adds up their counts. A table's findings arrive by two ways, through
 * Report and through the log lines LogRedirect catches, and PrintFindings joins both under one
 * header. The other checks fill plain lists from one shared ContentScan, and PrintSection prints
 * them. The working folder and the log's routing belong to the whole process, so two runs must not
 * overlap.
 */
#include "data_check.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "content_check.h"
#include "foundation/log.h"
#include "hom/data/hom_data_table.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_difficulty.h"
#include "log_redirect.h"
#include "recipe_check.h"

namespace datacheck {

namespace {

// Pairs the tag of a log level with the word the report shows for it. A level with finding false
// is still described, but PrintFindings keeps it as context and does not count it.
struct Tag {
    const char* tag;
    const char* label;
    bool finding;
};
const Tag kTags[] = {
    {"[MSG_FATAL]", "fatal", true},
    {"[MSG_ERROR]", "error", true},
    {"[MSG_WARNING]", "warning", true},
    {"[MSG_SCRIPT]", "script", false},
};

// "file.cpp(12)> text  [MSG_WARNING]\n" as "warning: text"; empty for levels that are no finding.
std::string Describe(const std::string& entry, bool& finding) {
    finding = false;
    for (const Tag& tag : kTags) {
        // The tag stands at the end of an entry, so the search runs from the back; cutting there
        // also drops the line break after it.
        const size_t at = entry.rfind(tag.tag);
        if (at == std::string::npos) {
            continue;
        }
        std::string text = entry.substr(0, at);
        const size_t prefix = text.find(")> ");
        if (prefix != std::string::npos) {
            // In "file.cpp(12)> text" the mark ")> " is found at 11, so the message starts at 14.
            // An entry without the mark is kept whole.
            text = text.substr(prefix + 3);
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
            text.pop_back();
        }
        finding = tag.finding;
        return std::string(tag.label) + ": " + text;
    }
    return std::string();
}

// Collects the findings of the tables, by file, while the check runs.
class Report : public hom::DataReport {
public:
    void Finding(const std::string& file, int row, const std::string& text) override {
        // Row 3 gives "row 3: " before the text; a row of 0 or less means the finding belongs to
        // no single row and the text stands alone.
        findings[file].push_back(row > 0 ? "row " + std::to_string(row) + ": " + text : text);
    }
    std::map<std::string, std::vector<std::string>> findings;
};

// Prints the findings of one file and returns how many there were.
int PrintFindings(std::ostream& out, const std::string& header, const std::vector<std::string>& tableFindings,
                  const std::vector<std::string>& logLines) {
    out << header << "\n";
    int count = 0;
    for (const std::string& text : tableFindings) {
        out << "   " << text << "\n";
        ++count;
    }
    // Script messages (the interpreter's error text) are shown when the file had a finding of its own.
    std::vector<std::string> context;
    // Counts only the logged lines that are findings. With two table findings, one warning and one
    // script message, four lines are printed below the header and 3 is returned.
    int logged = 0;
    for (const std::string& line : logLines) {
        bool finding = false;
        const std::string text = Describe(line, finding);
        if (text.empty()) {
            continue;
        }
        if (finding) {
            out << "   " << text << "\n";
            ++logged;
        } else {
            // Held back until all lines are read, because a script message can come before the
            // error that decides whether it is shown.
            context.push_back(text);
        }
    }
    if (logged > 0) {
        for (const std::string& text : context) {
            out << "   " << text << "\n";
        }
    }
    return count + logged;
}

} // namespace

namespace {

int CheckTables(std::ostream& out) {
    Report report;
    hom::SetDataReport(&report);
    int findings = 0;
    for (const hom::DataTableEntry& table : hom::DataTables()) {
        // Each table is read afresh from this folder.
        table.reset();
        std::vector<std::string> logLines;
        int records = 0;
        std::string file;
        std::string global;
        {
            // Must be in place before the table is first asked for, so that what loading logs
            // lands in logLines. The block ends the redirect before the findings are printed.
            LogRedirect redirect(logLines);
            hom::DataTableInfo& info = table.instance();
            records = info.GetRecordCount();
            file = info.GetFileName();
            global = info.GetGlobalName();
        }
        // Findings are looked up by file name, so the table's GetFileName must match the name
        // passed to Report::Finding, or they are neither printed nor counted. A file with none
        // gets an empty list.
        findings += PrintFindings(out,
                                  file + " (" + global + "): " + std::to_string(records) +
                                      (records == 1 ? " record" : " records"),
                                  report.findings[file], logLines);
        // Drops what was read here, so that later users of the table do not get this folder's
        // records.
        table.reset();
    }
    {
        std::vector<std::string> logLines;
        // The difficulty data is handled apart from the table list, and its header shows shares
        // instead of a record count.
        std::string header = "infos/difficulty.lua (Difficulty):";
        {
            LogRedirect redirect(logLines);
            DifficultyData::ResetForTests();
            const DifficultyData& difficulty = DifficultyData::Instance();
            for (int d = 0; d < DifficultyData::kDifficulties; ++d) {
                char shares[96];
                // Shares of 0.5, 0.3 and 0.2 are added as the name and "0.50/0.30/0.20". A longer
                // text is cut to fit the buffer.
                std::snprintf(shares, sizeof shares, " %s %.2f/%.2f/%.2f",
                              DifficultyData::GetDifficultyName(d), double(difficulty.GetShare(d, 0)),
                              double(difficulty.GetShare(d, 1)), double(difficulty.GetShare(d, 2)));
                header += shares;
            }
        }
        findings += PrintFindings(out, header, report.findings["infos/difficulty.lua"], logLines);
        DifficultyData::ResetForTests();
    }
    // The report is a local object, so the pointer to it must be withdrawn before the function
    // returns.
    hom::SetDataReport(nullptr);
    return findings;
}

int PrintSection(std::ostream& out, const std::string& header, const std::vector<std::string>& findings) {
    out << header << ": " << findings.size() << (findings.size() == 1 ? " finding" : " findings") << "\n";
    for (const std::string& text : findings)
        out << "   " << text << "\n";
    return int(findings.size());
}

// Scans the folder once for all the checks. Each section is printed only when its bit is set, even
// if it has no findings, so a reader can tell a check that ran from one left out.
int CheckContentFiles(std::ostream& out, int checks) {
    ContentScan scan;
    scan.Scan();
    int findings = 0;
    if (checks & kScripts) {
        std::vector<std::string> broken;
        for (const auto& [file, word] : scan.broken)
            broken.push_back(file + ": does not run: " + word);
        findings += PrintSection(out, "script files", broken);
    }
    if (checks & kItemPictures) {
        std::vector<std::string> found;
        CheckItemPictures(scan, found);
        findings += PrintSection(out, "inventory items' bar and cursor pictures", found);
    }
    if (checks & kTextIds) {
        std::vector<std::string> found;
        CheckTextIds(scan, found);
        findings += PrintSection(out, "text ids in every language", found);
    }
    if (checks & kFileNames) {
        std::vector<std::string> found;
        CheckFileNames(scan, found);
        findings += PrintSection(out, "files named by content", found);
    }
    if (checks & kCloseUpHints) {
        std::vector<std::string> found;
        CheckCloseUpHints(scan, found);
        findings += PrintSection(out, "close-ups' hints cleared on closing", found);
    }
    if (checks & kItemsUnderBars) {
        std::vector<std::string> found;
        CheckItemsUnderBars(scan, found);
        findings += PrintSection(out, "things to take or click clear of the bars", found);
    }
    if (checks & kDragOnly) {
        std::vector<std::string> found;
        CheckDragOnlyItems(scan, found);
        findings += PrintSection(out, "things moved only by a drag that say so", found);
    }
    if (checks & kOneLanguage) {
        std::vector<std::string> found;
        CheckOneLanguage(scan, found);
        findings += PrintSection(out, "texts and pictures in every language", found);
    }
    if (checks & kKeptItems) {
        std::vector<std::string> found;
        CheckKeptItems(scan, found);
        findings += PrintSection(out, "carried things nothing uses say what they are for", found);
    }
    if (checks & kJournalPictures) {
        std::vector<std::string> found;
        CheckJournalPictures(scan, found);
        findings += PrintSection(out, "journal pages fill their layout's picture", found);
    }
    if (checks & kBoundWidgets) {
        std::vector<std::string> found;
        CheckBoundWidgets(scan, found);
        findings += PrintSection(out, "panels hold the widgets the game binds", found);
    }
    if (checks & kFontGlyphs) {
        std::vector<std::string> found;
        CheckFontGlyphs(scan, found);
        findings += PrintSection(out, "strings' characters in every bitmap font", found);
    }
    if (checks & kBoundGuillemets) {
        std::vector<std::string> found;
        CheckBoundGuillemets(scan, found);
        findings += PrintSection(out, "guillemets bound to their words", found);
    }
    return findings;
}

} // namespace

int CheckRecipes(const std::string& sourceFolder, std::ostream& out) {
    std::vector<std::string> found;
    // A negative result is passed on as -1 before any section is written.
    if (CheckRecipeWords(sourceFolder, found) < 0)
        return -1;
    return PrintSection(out, "words in pictures from the string tables", found);
}

int CheckContent(const std::string& folder, std::ostream& out, int checks) {
    std::error_code error;
    // Taken before the switch, so that the caller's working folder can be restored at the end.
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(folder, error);
    if (error) {
        return -1;
    }
    int findings = 0;
    if (checks & kTables)
        findings += CheckTables(out);
    // Any bit besides kTables needs the scan; with checks equal to kTables the mask gives 0 and no
    // file is scanned.
    if (checks & ~kTables)
        findings += CheckContentFiles(out, checks);
    out << "datacheck: " << findings << (findings == 1 ? " finding" : " findings") << " in " << folder
        << "\n";
    std::filesystem::current_path(previous, error);
    return findings;
}

} // namespace datacheck
