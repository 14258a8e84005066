/*
 * Checks the log writer. LogMessage formats its arguments printf-style and writes one line: the
 * module name given to SetModuleFiles, a colon, the text, then CR LF. It writes to whatever stream
 * SetLogStream last set. Contents reads back what a temporary file holds so far.
 */
#include "../../src/base/log.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "../../src/base/module_files.h"
#include "../common/expected_values.h"

namespace {

// Flushes first so buffered lines count, and takes the size from the position, which sits at the
// end after writing. It reads from the start, then seeks back to the end so later messages append
// after the text already read.
std::string Contents(FILE* stream)
{
    fflush(stream);
    long size = ftell(stream);
    std::string text(static_cast<size_t>(size), '\0');
    rewind(stream);
    size_t read = fread(&text[0], 1, text.size(), stream);
    text.resize(read);
    fseek(stream, 0, SEEK_END);
    return text;
}

}  // namespace

TEST(LogMessage, WritesNameColonMessageAndCrLf)
{
    FILE* stream = tmpfile();
    ASSERT_NE(nullptr, stream);
    SetModuleFiles("varimond", "", "");
    SetLogStream(stream);
    LogMessage("Adding menu %s at position %d", kTrimButtonMenuPath, 0);
    // kTwentyDegrees prints as 0.349066, which is 20 × π / 180 rounded by %f to six places.
    LogMessage("elevator trim limit = %f rad (%.1f deg)", kTwentyDegrees, 20.0);
    LogMessage("Poll for any button found joy #%d button #%d (0x%.4x)", 1, 5, 0x0105);
    EXPECT_EQ(
        "varimond:Adding menu " + std::string(kTrimButtonMenuPath) + " at position 0\r\n"
        "varimond:elevator trim limit = 0.349066 rad (20.0 deg)\r\n"
        "varimond:Poll for any button found joy #1 button #5 (0x0105)\r\n",
        Contents(stream));
    // Resets the stream before closing it, so no later test writes to a closed file.
    SetLogStream(nullptr);
    fclose(stream);
}

// A message logged while no log is open is dropped, not kept for a log opened later.
TEST(LogMessage, WithoutAStreamTheMessageIsDropped)
{
    SetModuleFiles("varimond", "", "");
    SetLogStream(nullptr);
    LogMessage("dropped %s", "quietly");
    FILE* stream = tmpfile();
    ASSERT_NE(nullptr, stream);
    SetLogStream(stream);
    LogMessage("kept");
    EXPECT_EQ("varimond:kept\r\n", Contents(stream));
    SetLogStream(nullptr);
    fclose(stream);
}
