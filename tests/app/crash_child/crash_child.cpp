// A small program that sets up the crash reporter the way the game does and then crashes on purpose:
//     crash_child <log file> segv|abort|fpe
// Started again by its own crash hook as the reporter, it answers the reporter's question with
// CRASH_CHILD_ANSWER ("yes" or "no") and notes the question in the file CRASH_CHILD_QUESTION names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#include "app/CrashReporter.h"
#include "foundation/log.h"

// A real memory fault, away from anything the sanitizers would stop at first. Not static, so that its
// name reaches the backtrace.
__attribute__((noinline)) void CrashChildFault() {
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile char*>(page) = 1;
}

namespace {

CrashReporter::Answer Answer(const std::string& caption, const std::string& text) {
    if (const char* file = std::getenv("CRASH_CHILD_QUESTION")) {
        if (FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%s|%s", caption.c_str(), text.c_str());
            std::fclose(out);
        }
    }
    const char* answer = std::getenv("CRASH_CHILD_ANSWER");
    if (answer == nullptr)
        return CrashReporter::Answer::kUnavailable;
    return std::strcmp(answer, "yes") == 0 ? CrashReporter::Answer::kYes : CrashReporter::Answer::kNo;
}

} // namespace

int main(int argc, char** argv) {
    if (CrashReporter::IsReporterCommand(argc, argv)) {
        CrashReporter::askYesNo = &Answer;
        return CrashReporter::RunReporter(argc, argv);
    }
    if (argc < 3)
        return 2;
    CrashReporter::Setup("Crash Child", "bugs@example.org");
    util::Log::Instance().Open(argv[1]);
    CrashReporter::SetLogFile(argv[1]);
    ELOG(MSG_INIT) << "About to crash";

    const std::string how = argv[2];
    if (how == "segv")
        CrashChildFault();
    else if (how == "abort")
        std::abort();
    else if (how == "fpe")
        std::raise(SIGFPE);
    return 3;
}
