// The colour scheme against the per-user registry of the Wine prefix the test runs in: the
// test writes the value as the system's settings page does and watches the scheme follow.
#include "system_color_scheme.h"

#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

using namespace vell;

namespace {

// The tests write and delete values only under this per-user key, and expect a SystemColorScheme
// to read kValue there.
const wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kValue[] = L"AppsUseLightTheme";

class SystemColorSchemeWindows : public ::testing::Test {
protected:
    // Every test starts and ends with the key gone, so no value left by an earlier test or by the
    // prefix decides another test's starting state.
    void SetUp() override { removeKey(); }
    void TearDown() override { removeKey(); }

    static void removeKey() {
        // ERROR_FILE_NOT_FOUND is accepted so that an already absent key counts as removed; any
        // other status fails the calling test.
        const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        ASSERT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
        RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    }

    // Creates the key with no values, for the case of a key without the value; the handle is
    // opened only to be closed again.
    static void createKey() {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Tests call this right after the key was removed, so the write has to create the key as well
    // and must return ERROR_SUCCESS.
    static void setNumber(const wchar_t* name, DWORD number) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, name, REG_DWORD, &number, sizeof number),
                  ERROR_SUCCESS);
    }

    static void setText(const wchar_t* name, const std::wstring& text) {
        // REG_SZ sizes are in bytes and include the terminating null, so L"0" is written as (1 +
        // 1) * 2 = 4 bytes.
        const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, name, REG_SZ, text.c_str(), bytes),
                  ERROR_SUCCESS);
    }

    // Deleting a value that is not there fails the test.
    static void removeValue(const wchar_t* name) {
        ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, name), ERROR_SUCCESS);
    }
};

// A scheme built after the write must report dark only for a DWORD 0; a missing key, a missing
// value, any other number and the text "0" all read as light.
TEST_F(SystemColorSchemeWindows, ReadsTheValueAtStart) {
    struct Case {
        const char* what;
        bool keyExists;
        std::optional<DWORD> number;
        std::optional<std::wstring> text;
        bool dark;
    };
    const Case cases[] = {
        {"no key (older systems)", false, {}, {}, false},
        {"key without the value", true, {}, {}, false},
        {"0 asks for dark", true, 0, {}, true},
        {"1 asks for light", true, 1, {}, false},
        {"any other number is light", true, 2, {}, false},
        {"a text is no number", true, {}, L"0", false},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per case, so each case clears the key itself before
        // building only what it names.
        removeKey();
        if (c.keyExists) createKey();
        if (c.number) setNumber(kValue, *c.number);
        if (c.text) setText(kValue, *c.text);
        // Built after the write, so the case checks the value read at construction rather than a
        // change notification.
        SystemColorScheme scheme;
        EXPECT_EQ(scheme.dark(), c.dark) << c.what;
    }
}

// One scheme watches a whole sequence: signals come for 1 to 0, 0 to 1, 1 to 0 and the removal,
// which is the count of 4 checked at the end.
TEST_F(SystemColorSchemeWindows, FollowsChangesOfTheValueOnly) {
    setNumber(kValue, 1);
    SystemColorScheme scheme;
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    ASSERT_FALSE(scheme.dark());

    setNumber(kValue, 0);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(scheme.dark());

    // Another value of the key, or the same value written again, changes nothing.
    setNumber(L"SystemUsesLightTheme", 1);
    setNumber(kValue, 0);
    // The short 500 ms wait expects no signal at all, either from the neighbouring value or from
    // writing 0 over 0.
    EXPECT_FALSE(changed.wait(500));
    EXPECT_EQ(changed.count(), 1);

    setNumber(kValue, 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(scheme.dark());

    // The watch stays armed after every change, also when the value goes away.
    setNumber(kValue, 0);
    ASSERT_TRUE(changed.wait(5000));
    // With the value gone the scheme falls back to light, as at start, and that fall-back is
    // signalled too.
    removeValue(kValue);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(scheme.dark());
    EXPECT_EQ(changed.count(), 4);
}

// The system's settings page is another process; so is reg.exe.
TEST_F(SystemColorSchemeWindows, SeesAChangeMadeByAnotherProcess) {
    setNumber(kValue, 1);
    SystemColorScheme scheme;
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    // "/f" overwrites without asking, and an exit status of 0 means reg.exe wrote the value; it
    // was 1 before, so this is a real change.
    const int status = QProcess::execute(
        QStringLiteral("reg.exe"),
        {QStringLiteral("add"), QString::fromWCharArray(L"HKCU\\") + QString::fromWCharArray(kKey),
         QStringLiteral("/v"), QString::fromWCharArray(kValue), QStringLiteral("/t"),
         QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("0"),
         QStringLiteral("/f")});
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(scheme.dark());
}

// A second scheme built and destroyed in its own block must not stop the first one from seeing the
// later change.
TEST_F(SystemColorSchemeWindows, EachSchemeFollowsOnItsOwnAndEndsItsWatchWithIt) {
    setNumber(kValue, 1);
    SystemColorScheme kept;
    QSignalSpy changed(&kept, &SystemColorScheme::darkChanged);
    { SystemColorScheme ended; }
    setNumber(kValue, 0);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(kept.dark());
}

} // namespace
