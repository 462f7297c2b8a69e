#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

// The secure-store tests run against a real Secret Service: unless already inside one, the
// program starts itself again under the script that brings up a private D-Bus session with an
// unlocked keyring.
int main(int argc, char** argv) {
    if (!std::getenv("VELLVPN_SECRET_SERVICE")) {
        std::vector<char*> args{const_cast<char*>(VELL_SECRET_SERVICE_SCRIPT)};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(VELL_SECRET_SERVICE_SCRIPT, args.data());
        return 127;
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
