// The joystick table's operations called directly (the module's own joystick code, built into
// this program), for what the trim controller never asks: GetButtonName with a code that names no
// device or with a short buffer, and PollJoystick's answers. DirectInput is the scriptable one.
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

// A code that names no device leaves the buffer as it was: no button, a device index not below
// the count, also with no joystick at all; so does a buffer of no size.
TEST_F(JoystickTableTest, GetButtonNameLeavesTheBufferForNoDevice)
{
    for (int joysticks : {0, 2}) {
        SCOPED_TRACE(joysticks);
        ReleaseJoysticks();
        Dinput().Reset();
        for (int i = 0; i < joysticks; ++i)
            ASSERT_LE(0, Dinput().AddJoystick(i == 0 ? "Left" : "Right"));
        DirectInputInit(GetModuleHandleA(nullptr), standin::MainWindow());
        ASSERT_EQ(joysticks, JoystickCount());
        Dinput().ClearCalls();
        struct Case {
            ButtonCode code;
            int size;
        };
        const Case untouched[] = {{0xFFFF, 64}, {static_cast<ButtonCode>(joysticks << 8), 64},
                                  {0x0805, 64}, {0xFF05, 64}, {0x0005, 0}, {0x0005, -1}};
        for (const Case& c : untouched) {
            char buffer[64];
            memset(buffer, '#', sizeof buffer);
            GetButtonName(buffer, c.size, c.code);
            EXPECT_EQ(std::string(64, '#'), std::string(buffer, 64))
                << std::hex << c.code << " size " << std::dec << c.size;
        }
        EXPECT_EQ(0, Dinput().CallCount());
    }
}

// The name is cut to the buffer with its terminator, and nothing after the buffer is written,
// whatever the size; the button index is written as it is, 128 to 255 included.
TEST_F(JoystickTableTest, GetButtonNameCutsToTheBuffer)
{
    ASSERT_LE(0, Dinput().AddJoystick("Left"));
    ASSERT_LE(0, Dinput().AddJoystick("Right"));
    DirectInputInit(GetModuleHandleA(nullptr), standin::MainWindow());
    ASSERT_EQ(2, JoystickCount());
    const std::string full = "Button #5 on joystick Right";
    for (int size : {1, 2, 10, 27, 28, 29, 100}) {
        SCOPED_TRACE(size);
        char buffer[128];
        memset(buffer, '#', sizeof buffer);
        GetButtonName(buffer, size, 0x0105);
        std::string expected = full.substr(0, static_cast<size_t>(size - 1));
        EXPECT_EQ(expected, std::string(buffer));
        for (int i = size; i < static_cast<int>(sizeof buffer); ++i)
            ASSERT_EQ('#', buffer[i]) << "written at " << i;
    }
    char buffer[64];
    GetButtonName(buffer, sizeof buffer, 0x00C8);
    EXPECT_STREQ("Button #200 on joystick Left", buffer);
}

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
