#include "instance_listener.h"
#include "single_instance.h"
#include "under_wine.h"
#include "user_sid_windows.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <aclapi.h>
#include <windows.h>

using namespace vell;

namespace {

constexpr std::chrono::milliseconds kLimit{3000};

// The user's SID by the account's name, apart from the token the code reads.
QString sidOfAccount() {
    wchar_t name[256];
    DWORD nameSize = 256;
    if (!GetUserNameW(name, &nameSize)) return {};
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof(sid);
    wchar_t domain[256];
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    if (!LookupAccountNameW(nullptr, name, sid, &sidSize, domain, &domainSize, &use)) return {};
    return sidText({sid, sid + GetLengthSid(sid)});
}

QString uniquePipe() {
    return QStringLiteral("\\\\.\\pipe\\vellvpn-test-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

HANDLE openPipe(const QString& name, DWORD access) {
    return CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), access, 0, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

bool write(HANDLE pipe, const QByteArray& bytes) {
    DWORD written = 0;
    return WriteFile(pipe, bytes.constData(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == static_cast<DWORD>(bytes.size());
}

class InstanceWindowsTest : public ::testing::Test {
protected:
    InstancePlace place() const { return {_dir.filePath(QStringLiteral("vellvpn.lock")), _pipe}; }

    QTemporaryDir _dir;
    QString _pipe = uniquePipe();
};

TEST_F(InstanceWindowsTest, ThePlaceIsNamedWithTheUsersSidAndSession) {
    const QString sid = sidOfAccount();
    ASSERT_TRUE(sid.startsWith(QStringLiteral("S-1-"))) << sid.toStdString();
    DWORD session = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    const InstancePlace own = InstancePlace::forCurrentUser();
    EXPECT_EQ(own.serverName,
              QStringLiteral("\\\\.\\pipe\\VellVPN-instance-%1-%2").arg(sid).arg(session));
    EXPECT_EQ(own.lockFile, QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                .filePath(QStringLiteral("vellvpn-%1.lock").arg(sid)));
}

// Read back from the live pipe: owned by the user, and a protected DACL with one entry that
// admits the user alone. Wine has one user and does not check access against the DACL, so that
// another user is turned away is shown on Windows only.
TEST_F(InstanceWindowsTest, ThePipesDescriptorAdmitsTheUserAlone) {
    InstanceListener listener(_pipe);
    ASSERT_TRUE(listener.listening());
    HANDLE pipe = openPipe(_pipe, READ_CONTROL);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(pipe, SE_KERNEL_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(pipe);
    const std::vector<BYTE> user = currentUserSid();
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(EqualSid(owner, const_cast<BYTE*>(user.data())));
    ASSERT_NE(dacl, nullptr);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    ASSERT_EQ(dacl->AceCount, 1);
    ACE_HEADER* entry = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, reinterpret_cast<void**>(&entry)));
    ASSERT_EQ(entry->AceType, ACCESS_ALLOWED_ACE_TYPE);
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_TRUE(EqualSid(&allowed->SidStart, const_cast<BYTE*>(user.data())));
    LocalFree(descriptor);
}

// A name already served is refused, by the one instance the pipe allows; a name another
// process made first, with room for more instances, is refused by FILE_FLAG_FIRST_PIPE_INSTANCE,
// which Wine does not enforce: that case runs on Windows only.
TEST_F(InstanceWindowsTest, ANameAlreadyServedIsNotListenedOn) {
    {
        InstanceListener first(_pipe);
        ASSERT_TRUE(first.listening());
        InstanceListener second(_pipe);
        EXPECT_FALSE(second.listening());
    }
    InstanceListener again(_pipe);
    EXPECT_TRUE(again.listening());

    if (test::underWine()) GTEST_SKIP() << "Wine does not enforce FILE_FLAG_FIRST_PIPE_INSTANCE";
    const QString squatted = uniquePipe();
    HANDLE squatter =
        CreateNamedPipeW(reinterpret_cast<const wchar_t*>(squatted.utf16()), PIPE_ACCESS_INBOUND,
                         PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 0, 64, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    InstanceListener refused(squatted);
    EXPECT_FALSE(refused.listening());
    CloseHandle(squatter);
}

// The second start's request reaches the first; only the exact request counts, and a client
// that says nothing is let go, so the next start is still heard.
TEST_F(InstanceWindowsTest, ASecondStartAsksTheFirstToShowItself) {
    SingleInstance first(place());
    ASSERT_EQ(first.claim(kLimit), SingleInstance::Claim::first);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(place());
    EXPECT_EQ(second.claim(kLimit), SingleInstance::Claim::handedOver);
    ASSERT_TRUE(shown.wait(5000));

    for (const QByteArray& other : {QByteArray("shoW\n"), QByteArray("sh"), QByteArray(40, 'x')}) {
        SCOPED_TRACE(other.left(8).toStdString());
        HANDLE pipe = INVALID_HANDLE_VALUE;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            pipe = openPipe(_pipe, GENERIC_WRITE);
            return pipe != INVALID_HANDLE_VALUE;
        }));
        write(pipe, other);
        CloseHandle(pipe);
    }
    EXPECT_FALSE(shown.wait(300));

    HANDLE silent = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        silent = openPipe(_pipe, GENERIC_WRITE);
        return silent != INVALID_HANDLE_VALUE;
    }));
    // Asked from a thread of its own, as the event loop here lets the silent client go.
    std::atomic<bool> handedOver{false};
    std::thread next([&] { handedOver = askToShow(_pipe, kLimit); });
    ASSERT_TRUE(shown.wait(5000));
    next.join();
    CloseHandle(silent);
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(shown.count(), 2);
}

// The request goes only to a server of the same user. Wine runs every process as one user, so
// a server of another user cannot be made here: what is shown is that the check reads the
// server's token (this process passes, a process that cannot be opened does not).
TEST(InstanceServerCheck, OnlyAProcessOfTheUserPasses) {
    EXPECT_TRUE(runsAsCurrentUser(GetCurrentProcessId()));
    EXPECT_FALSE(runsAsCurrentUser(0));
    EXPECT_FALSE(runsAsCurrentUser(0xfffffff0));
    EXPECT_FALSE(askToShow(uniquePipe(), std::chrono::milliseconds(200)));
}

} // namespace
