// The joystick table's operations called directly (the module's own joystick code, built into
// this program), for what the trim controller never asks: PollJoystick's answers. DirectInput is
// the scriptable one.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include <dinput.h>
#include <string.h>

#include "../../src/joystick/joystick.h"
#include "../../src/joystick/joystick_setup.h"
#include "../../src/base/module_files.h"
#include "fixture.h"

namespace {

class JoystickTableTest : public JoystickModuleTest {
protected:
    void SetUp() override
    {
        JoystickModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
        SetModuleFiles("table", "", "");
        log_ = fopen(SimPath("table.log").c_str(), "wb");
        ASSERT_NE(nullptr, log_);
        SetLogStream(log_);
    }
    void TearDown() override
    {
        ReleaseJoysticks();
        SetLogStream(nullptr);
        if (log_)
            fclose(log_);
        log_ = nullptr;
        JoystickModuleTest::TearDown();
    }

private:
    FILE* log_ = nullptr;
};

}  // namespace

// PollJoystick answers 1 only for a read that succeeded; an index outside the table reads nothing.
TEST_F(JoystickTableTest, PollJoystickAnswersWhetherTheStateWasRead)
{
    ASSERT_LE(0, Dinput().AddJoystick("Stick"));
    DirectInputInit(GetModuleHandleA(nullptr), standin::MainWindow());
    ASSERT_EQ(1, JoystickCount());
    Dinput().ClearCalls();
    EXPECT_EQ(0, PollJoystick(-1));
    EXPECT_EQ(0, PollJoystick(1));
    EXPECT_EQ(0, PollJoystick(8));
    EXPECT_EQ(0, Dinput().CallCount());
    EXPECT_EQ(0, PollJoystick(0));    // not acquired yet: the read fails and asks for it
    EXPECT_EQ(1, PollJoystick(0));
    Dinput().SetButton(0, 127, 0x80);
    EXPECT_TRUE(ReadButton(0x007F) == ButtonRead::Down);
    EXPECT_EQ(4, Dinput().CallCount());    // read, Acquire, read, and the read of 0x007F
}
