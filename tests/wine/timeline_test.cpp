// The stand-in host's timeline CSV, which the demo plots: a row per tick, whose last column holds
// the inputs given since the tick before.
#include "fixture.h"

// An input between two ticks goes on the row of the next tick, several of them with "; " between
// them; rows without input end with an empty field, and an input with a comma or a quote is one
// quoted field. Inputs after the last tick have no row.
TEST_F(ModuleTest, TimelineCsvPutsEachInputOnTheNextTicksRow)
{
    WriteSettings("[varimond]\r\nTrimWithMouseWheel=1\r\n");
    std::string output;
    ASSERT_EQ(0, RunStandinScript("make-aircraft aircraft\\c172 20 - Cessna\n"
                                  "start\n"
                                  "aircraft aircraft\\c172 aircraft\\c172\\c172 20 Cessna\n"
                                  "timeline timeline.csv 50\n"
                                  "tick\n"
                                  "key trim-up\n"
                                  "tick 2\n"
                                  "wheel 120\n"
                                  "keydown 27\n"
                                  "tick\n"
                                  "write note.txt a,\"b\"\n"
                                  "tick\n"
                                  "key trim-up\n"
                                  "stop\n",
                                  &output))
        << output;
    // The wheel's command goes out with the message itself, so the next tick sends nothing; the
    // last trim-up key never reaches a tick.
    EXPECT_EQ(Visible("tick,seconds,elevator_deg,trim_deg,sent,input\r\n"
                      "1,0.050,0.0000,0.0000,,\r\n"
                      "2,0.100,0.0000,0.2490,EventTrimSet 204,key trim-up\r\n"
                      "3,0.150,0.0000,0.2490,,\r\n"
                      "4,0.200,0.0000,0.0000,,wheel 120; keydown 27\r\n"
                      "5,0.250,0.0000,0.0000,,\"write note.txt a,\"\"b\"\"\"\r\n"),
              Visible(standin::ReadFileText(SimPath("timeline.csv").c_str())))
        << output;
}
