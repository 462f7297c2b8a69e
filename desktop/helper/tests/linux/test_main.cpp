#include <gtest/gtest.h>

#include <csignal>

// As in the helper: a write to a closed pipe is an error to handle, not the end of the process.
int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
