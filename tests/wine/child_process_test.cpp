// The fixture's child processes: a child that runs past its time is ended and fails the test with
// what it printed, and a child is ended with its ChildProcess whatever the test's outcome. The
// child is the stand-in host with a script that opens its own simulator window and then runs its
// message loop for ten minutes: a hanging child that later tests could find with FindWindow. With
// --product-version the stand-in host runs the script in a copy of itself that it starts and
// waits for, so the window belongs to the child's child: ended too, by the job object.
#include <windows.h>

#include <gtest/gtest-spi.h>

#include "fixture.h"

namespace {

std::string HangingHostCommand()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string script = std::string(temp) + "varimond-hanging-host.txt";
    standin::WriteFileText(script.c_str(), "echo waiting for ever\r\nwindow\r\nrun 600000\r\n");
    return "\"" + ProgramFolder() + "standin.exe\" --product-version 9.1 --quiet \"" + temp +
           ".\" \"" + ReleaseModulePath() + "\" \"" + script + "\"";
}

// Waits a generous while for the hanging host's window to come or to go.
bool WaitForHostWindow(bool present, DWORD timeoutMs)
{
    for (DWORD waited = 0;; waited += 50) {
        if ((FindWindowA("FS98MAIN", nullptr) != nullptr) == present)
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(50);
    }
}

}  // namespace

TEST(ChildProcessTest, HangingChildIsEndedAndReportedWithinItsBound)
{
    ASSERT_EQ(nullptr, FindWindowA("FS98MAIN", nullptr)) << "a simulator window before the test";
    const DWORD bound = 8000;
    std::string command = HangingHostCommand();
    ::testing::TestPartResultArray failures;
    std::string output;
    int exitCode = 0;
    DWORD started = GetTickCount();
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        exitCode = RunProgram(command, &output, bound);
    }
    DWORD elapsed = GetTickCount() - started;

    EXPECT_EQ(-1, exitCode) << output;
    // Ended at its bound; the margin is for ending it and reading the rest of its output.
    EXPECT_GE(elapsed, bound);
    EXPECT_LT(elapsed, bound + 30000) << "RunProgram returned after " << elapsed << " ms";
    std::string seen;
    for (int i = 0; i < failures.size(); ++i)
        seen += std::string(failures.GetTestPartResult(i).message()) + "\n";
    ASSERT_EQ(1, failures.size()) << "RunProgram must fail the test once; it reported:\n" << seen;
    const ::testing::TestPartResult& failure = failures.GetTestPartResult(0);
    EXPECT_TRUE(failure.nonfatally_failed());
    std::string message = failure.message();
    EXPECT_NE(std::string::npos, message.find("ran past 8000 ms and was ended")) << message;
    EXPECT_NE(std::string::npos, message.find("waiting for ever")) << message;
    EXPECT_NE(std::string::npos, message.find("standin.exe")) << message;
    EXPECT_NE(std::string::npos, output.find("waiting for ever")) << output;
    EXPECT_TRUE(WaitForHostWindow(false, 10000)) << "the ended child's FS98MAIN window is still there";
}

TEST(ChildProcessTest, ChildEndsWithItsChildProcessWhateverTheOutcome)
{
    ASSERT_EQ(nullptr, FindWindowA("FS98MAIN", nullptr)) << "a simulator window before the test";
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(HangingHostCommand(), &error)) << error;
        ASSERT_TRUE(WaitForHostWindow(true, 30000))
            << "no FS98MAIN window of the child in 30 s; it printed:\n" << child.Output();
        int exitCode = 0;
        EXPECT_FALSE(child.Wait(0, &exitCode)) << "ended with " << exitCode << ":\n" << child.Output();
        // Leaving the scope here is what an assertion failing here would do.
    }
    EXPECT_TRUE(WaitForHostWindow(false, 10000)) << "the child's FS98MAIN window is still there";
}
