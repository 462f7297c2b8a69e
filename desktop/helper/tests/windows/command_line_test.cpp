/*
 * Checks that commandLine quotes an argument list so that both splitCommandLine and a real child
 * process get back exactly the same list. trickyArguments gathers the cases where quoting goes
 * wrong: an empty argument, spaces, embedded quotes, trailing backslashes, backslashes before a
 * quote, a leading double backslash, a tab and non-ASCII text.
 */
#include "command_line_windows.h"
#include "host_windows.h"
#include "run_tool_windows.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

const std::vector<std::wstring> trickyArguments = {
    L"plain",
    L"C:\\Program Files\\VellVPN\\runtime\\VellVPN.conf",
    L"",
    L"two words",
    L"say \"hi\"",
    L"trailing\\",
    L"trailing space\\",
    L"back\\\\\"quote",
    L"\\\\server\\share",
    L"tab\there",
    L"\u00e9t\u00e9 \u65e5\u672c",
};

TEST(CommandLine, QuotedArgumentsComeBackUnchangedFromTheSystemSplitter) {
    // The first element is the program path and contains a space, so it must survive being quoted
    // as well.
    std::vector<std::wstring> all{L"C:\\Program Files\\VellVPN\\wireguard\\wireguard.exe"};
    all.insert(all.end(), trickyArguments.begin(), trickyArguments.end());
    auto split = splitCommandLine(commandLine(all));
    ASSERT_TRUE(split.ok()) << split.err;
    EXPECT_EQ(split.value, all);
}

TEST(CommandLine, AChildProcessReceivesEveryArgumentExactly) {
    std::vector<std::wstring> args{L"args"};
    args.insert(args.end(), trickyArguments.begin(), trickyArguments.end());
    // fake_tool's args mode prints each argument after "args" on its own line in UTF-8. expected
    // is the same list in that form, including an empty line for the empty argument.
    auto out = runTool(joinPath(test::testDirectory(), L"fake_tool.exe"), args);
    ASSERT_TRUE(out.ok()) << out.err;
    const std::string expected =
        "plain\nC:\\Program Files\\VellVPN\\runtime\\VellVPN.conf\n\ntwo words\nsay "
        "\"hi\"\ntrailing\\\n"
        "trailing space\\\nback\\\\\"quote\n\\\\server\\share\ntab\there\n\xc3\xa9t\xc3\xa9 "
        "\xe6\x97\xa5\xe6\x9c\xac\n";
    EXPECT_EQ(out.value, expected);
}

TEST(CommandLine, AnEmptyLineDoesNotSplitIntoThisProgramsPath) {
    // An empty line must fail instead of yielding a program path of its own.
    EXPECT_FALSE(splitCommandLine(L"").ok());
}

} // namespace
} // namespace vell
