/*
 * Checks the path helpers that decide install locations. strictlyBelow accepts a folder only when
 * it lies beneath the base; letter case is ignored and a trailing separator is allowed. It refuses
 * the base itself, sibling names that share its prefix, another drive, the empty path and the rows
 * with "." or ".." parts. joinPath and directoryOf are checked on separators, and systemHost's
 * Program Files lookup is checked on the running machine.
 */
#include "host_windows.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

TEST(InstallLocation, OnlyFoldersStrictlyBelowProgramFilesCount) {
    const std::wstring base = L"C:\\Program Files";
    struct row {
        const wchar_t* dir;
        bool below;
    };
    const row rows[] = {
        {L"C:\\Program Files\\VellVPN", true},
        {L"c:\\program files\\vellvpn\\bin", true},
        {L"C:\\Program Files\\VellVPN\\", true},
        {L"C:\\Program Files", false},
        {L"C:\\Program Files\\", false},
        {L"C:\\Program Files (x86)\\VellVPN", false},
        {L"C:\\Program FilesX\\VellVPN", false},
        {L"C:\\Users\\me\\Downloads", false},
        {L"C:\\Program Files\\..\\Users\\me", false},
        {L"C:\\Program Files\\VellVPN\\..\\..\\Temp", false},
        {L"C:\\Program Files\\.", false},
        {L"D:\\Program Files\\VellVPN", false},
        {L"", false},
    };
    // Streaming the directory into the failure message makes a failing row name itself.
    for (const auto& r : rows)
        EXPECT_EQ(strictlyBelow(base, r.dir), r.below) << std::wstring(r.dir);
}

TEST(Paths, JoinAndDirectory) {
    EXPECT_EQ(joinPath(L"C:\\a", L"b"), L"C:\\a\\b");
    EXPECT_EQ(joinPath(L"C:\\a\\", L"b"), L"C:\\a\\b");
    EXPECT_EQ(directoryOf(L"C:\\Program Files\\VellVPN\\vellvpn-helper.exe"),
              L"C:\\Program Files\\VellVPN");
}

TEST(SystemHost, ProgramFilesIsTheKnownFolder) {
    auto dir = systemHost().programFiles();
    ASSERT_TRUE(dir.ok()) << dir.err;
    EXPECT_EQ(dir.value, L"C:\\Program Files");
}

} // namespace
} // namespace vell
