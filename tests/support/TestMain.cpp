// tests/support/TestMain.cpp
// Entry point of every test executable: starts GoogleTest with the process's
// own command line. Message boxes of the program's own code are captured by
// the layer that owns the message box (tests install the capture they need).
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
