// The wrappers of the host's services against tables of fake host functions.
#include "../../src/base/host_services.h"

#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "../../standin/host_tables.h"

namespace {

// Records what the wrappers send: each variable number maps to its type and its 8 raw value bytes,
// and events and texts are kept in the order they arrive. tables holds the service tables built
// around the fake functions.
struct FakeHost {
    std::map<int32_t, std::pair<int32_t, std::vector<uint8_t>>> variables;
    std::vector<std::pair<int32_t, int32_t>> events;
    struct Text { std::string text; int32_t mode, flag, reserved; };
    std::vector<Text> texts;
    HostTables tables;
};

// The fake host functions take no context argument, so they reach the current test's host through
// this pointer, which SetUp sets.
FakeHost* fake;

// An unknown number leaves the record as the caller passed it, so a zero result for such a
// variable comes from the wrapper. Every stored value is exactly 8 bytes, which the memcpy relies
// on.
void HOST_API FakeReadVariable(ModuleVariable* variable)
{
    auto found = fake->variables.find(variable->number);
    if (found == fake->variables.end())
        return;
    variable->valueType = found->second.first;
    memcpy(variable->value, found->second.second.data(), 8);
}

void HOST_API FakeSendEvent(int32_t event, int32_t value) { fake->events.push_back({event, value}); }

void HOST_API FakeShowText(const char* text, int32_t mode, int32_t flag, int32_t reserved)
{
    fake->texts.push_back({text, mode, flag, reserved});
}

class HostServicesTest : public ::testing::Test {
protected:
    // fake must point at this fixture before the tables are handed over, so that every call lands
    // in this test's host.
    void SetUp() override
    {
        fake = &host;
        // The tables as the stand-in host sets them up, with no handler in the slot.
        host.tables.Fill(FakeReadVariable, FakeSendEvent, FakeShowText, nullptr);
        host.tables.GiveTo(ImportTable);
    }
    // ImportTable is global and outlives the fixture, so its entries are cleared here. They must
    // not keep pointing into tables that are destroyed with host.
    void TearDown() override
    {
        for (ImportEntry& entry : ImportTable.entries)
            entry.table = nullptr;
    }
    // word0 fills bytes 0 to 3 and word1 bytes 4 to 7, in native byte order.
    void SetRaw(int32_t number, int32_t type, uint32_t word0, uint32_t word1 = 0)
    {
        std::vector<uint8_t> bytes(8);
        memcpy(&bytes[0], &word0, 4);
        memcpy(&bytes[4], &word1, 4);
        host.variables[number] = {type, bytes};
    }
    void SetDouble(int32_t number, double value)
    {
        std::vector<uint8_t> bytes(8);
        memcpy(bytes.data(), &value, 8);
        // Type 4 marks the value as a double.
        host.variables[number] = {4, bytes};
    }
    FakeHost host;
};

}  // namespace

TEST_F(HostServicesTest, ReadVariableGivesDoublesAndBcdDigits)
{
    SetDouble(VarElevatorDeflection, -0.125);
    EXPECT_EQ(-0.125, ReadVariable(VarElevatorDeflection));
    struct Case { int32_t type; uint32_t word; double expected; };
    // Types 14 and 15 are read as four BCD digits of the low 16 bits. 0x1234 gives 1234. 0x00AF
    // takes A as 10 and F as 15, so it gives 10 × 10 + 15 = 115.
    const Case cases[] = {
        {14, 0x1234, 1234}, {15, 0x0009, 9}, {14, 0x9999, 9999},
        {15, 0x00AF, 115},           // digits are taken as they are
        {14, 0xABCD0042, 42},        // only the low 16 bits
        {13, 0x00000000, 0},         // any other type is a double (here 0.0)
    };
    for (const Case& c : cases) {
        SetRaw(VarTrimDeflection, c.type, c.word);
        EXPECT_EQ(c.expected, ReadVariable(VarTrimDeflection)) << "type " << c.type << " word 0x"
                                                               << std::hex << c.word;
    }
    // A variable the host does not know reads as zero.
    EXPECT_EQ(0.0, ReadVariable(9999));
}

TEST_F(HostServicesTest, ShowTextMapsModesAndEmptyText)
{
    struct Case { const char* text; int32_t mode; const char* sent; int32_t hostMode; int32_t flag; };
    // Mode 1 maps to 7, and modes 2, 3 and 4 map to 1, 2 and 3. Any other mode becomes 6. Empty or
    // null text is sent as "-" with flag 0; other text is sent with flag 1.
    const Case cases[] = {
        {"a", 1, "a", 7, 1}, {"b", 2, "b", 1, 1}, {"c", 3, "c", 2, 1}, {"d", 4, "d", 3, 1},
        {"e", 0, "e", 6, 1}, {"f", 5, "f", 6, 1}, {"g", -1, "g", 6, 1},
        {"", 1, "-", 7, 0},  {nullptr, 4, "-", 3, 0},
    };
    for (const Case& c : cases) {
        host.texts.clear();
        ShowText(c.text, c.mode);
        ASSERT_EQ(1u, host.texts.size());
        EXPECT_EQ(c.sent, host.texts[0].text) << "mode " << c.mode;
        EXPECT_EQ(c.hostMode, host.texts[0].mode) << "mode " << c.mode;
        EXPECT_EQ(c.flag, host.texts[0].flag) << "mode " << c.mode;
        EXPECT_EQ(0, host.texts[0].reserved);
    }
}

TEST_F(HostServicesTest, TrimInhibitIsTheFirstWordWhateverTheType)
{
    // The second word is all ones but the result is false, so only the first word is read,
    // whatever the type.
    SetRaw(VarTrimInhibit, 1, 0, 0xFFFFFFFF);
    EXPECT_FALSE(IsTrimInhibited());
    SetRaw(VarTrimInhibit, 14, 1);
    EXPECT_TRUE(IsTrimInhibited());
    SetRaw(VarTrimInhibit, 4, 0x80000000);
    EXPECT_TRUE(IsTrimInhibited());
}

TEST_F(HostServicesTest, SendEventAndNotifySlot)
{
    // The value reaches the host unchanged, sign included.
    SendEvent(EventTrimSet, -204);
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ(EventTrimSet, host.events[0].first);
    EXPECT_EQ(-204, host.events[0].second);
    // The slot lies 1088 bytes into the host's notification table.
    EXPECT_EQ(reinterpret_cast<void*>(host.tables.notify + 1088),
              reinterpret_cast<void*>(HostNotifySlot()));
}

// A host that gave no tables: the wrappers do nothing and read zero instead of crashing.
TEST_F(HostServicesTest, MissingTablesAreHarmless)
{
    // Clearing every entry imitates a host that handed over no tables.
    for (ImportEntry& entry : ImportTable.entries)
        entry.table = nullptr;
    EXPECT_EQ(0.0, ReadVariable(VarTrimDeflection));
    EXPECT_FALSE(IsTrimInhibited());
    SendEvent(EventTrimSet, 1);
    ShowText("x", 1);
    EXPECT_EQ(nullptr, HostNotifySlot());
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.texts.empty());
}
