/*
 * Builds and splits Windows command lines: quoteArgument escapes one argument so the standard
 * parsing gives it back unchanged, commandLine joins quoted arguments with single spaces, and
 * splitCommandLine parses with CommandLineToArgvW itself.
 */
#include "command_line_windows.h"

#include "handle_windows.h"
#include "text_windows.h"

#include <shellapi.h>

namespace vell {

std::wstring quoteArgument(std::wstring_view arg) {
    // Arguments without space, tab, newline, vertical tab or quote pass unchanged; an empty one
    // becomes "" so it still counts as an argument.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(arg);
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        const std::size_t count = c == L'"' ? backslashes * 2 + 1 : backslashes;
        out.append(count, L'\\');
        out += c;
        backslashes = 0;
    }
    // The closing quote makes trailing backslashes special too.
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring commandLine(const std::vector<std::wstring>& args) {
    std::wstring out;
    for (const auto& arg : args) {
        if (!out.empty()) out += L' ';
        out += quoteArgument(arg);
    }
    return out;
}

result<std::vector<std::wstring>> splitCommandLine(const std::wstring& line) {
    // An empty line would give this program's own path.
    if (line.empty()) return result<std::vector<std::wstring>>::failure("empty command line");
    int count = 0;
    localMemory<LPWSTR*> argv;
    *argv.out() = CommandLineToArgvW(line.c_str(), &count);
    if (!argv.get()) return result<std::vector<std::wstring>>::failure(lastError());
    result<std::vector<std::wstring>> out;
    for (int i = 0; i < count; ++i)
        out.value.emplace_back(argv.get()[i]);
    return out;
}

} // namespace vell
