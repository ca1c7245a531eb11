// The fixture programs' command loop.
#include "tests/e2e/FixtureServer.h"
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Goes through UTF-16, with one call to measure and one to fill each time; empty text gives an
// empty string.
std::string FromUtf8(const std::string& text)
{
    int wide = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0);
    std::wstring w(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), (int)text.size(), &w[0], wide);
    int narrow = WideCharToMultiByte(CP_ACP, 0, w.c_str(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(narrow, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), wide, &out[0], narrow, nullptr, nullptr);
    return out;
}

} // namespace

int ServeCommands(const char* program, FixtureCommand run)
{
    std::string line;
    // A last line without a newline is never run.
    for (int c; (c = getchar()) != EOF;) {
        if (c != '\n') {
            line += (char)c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields(1, program);
        std::string text = FromUtf8(line);
        // "7\t--slot\ta.dat" gives program, 7, --slot, a.dat; with the mark 7 taken out, run gets
        // argc 3. Adjacent tabs give an empty argument.
        for (size_t start = 0;;) {
            size_t tab = text.find('\t', start);
            fields.push_back(text.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        std::string mark = fields.size() > 1 ? fields[1] : "";
        if (fields.size() > 1) fields.erase(fields.begin() + 1);
        std::vector<char*> argv;
        // The pointers lead into the strings of fields, so fields must not change from here until
        // run returns.
        for (std::string& field : fields) argv.push_back(&field[0]);
        argv.push_back(nullptr);
        int code = run((int)fields.size(), argv.data());
        printf("END %s %d\n", mark.c_str(), code);
        // Output to a pipe is buffered: without the flush the asker could wait forever for its END
        // line.
        fflush(stdout);
        fflush(stderr);
        line.clear();
    }
    return 0;
}
