// Fuzzes the reader of the take-off trims' section over arbitrary bytes: the buffer is exactly as
// large as the input gives (so that AddressSanitizer sees any read past it), and the profile
// function's answer is any number. Every answer is compared with a plain model written here with
// strings and maps: the lines the view keeps, the lookup of a flight model and a title, the save
// (its kind, its number, the lowest free one for a new aircraft, and the keys it writes, in order).
//
// Input: a byte for the answer's kind, a byte for the length of the flight model asked for and one
// for the title's (each taken from the input after them), then the buffer.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "../src/base/takeoff_trim_section.h"

namespace {

[[noreturn]] void Fail(const char* what, long long expected, long long got)
{
    fprintf(stderr, "takeoff_trim_section_fuzz: %s: expected %lld got %lld\n", what, expected, got);
    abort();
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines the view should keep: up to the answer's end (or the buffer's when it came back
// full), terminated lines before the first empty one, the last dropped when the buffer was full.
std::vector<std::string> ModelLines(const std::string& buffer, size_t returned, bool* cut)
{
    *cut = buffer.size() >= 2 && returned >= buffer.size() - 2;
    size_t limit = *cut ? buffer.size() : std::min(buffer.size(), returned + 1);
    std::vector<std::string> lines;
    if (buffer.size() < 2)
        return lines;
    size_t at = 0;
    while (at < limit) {
        size_t end = buffer.find('\0', at);
        if (end == std::string::npos || end >= limit || end == at)
            break;
        lines.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    if (*cut && !lines.empty())
        lines.pop_back();
    return lines;
}

struct ModelEntry {
    int kind = -1;    // 0 flight model, 1 aircraft, 2 trim, -1 none
    int number = 0;
    std::string value;
};

ModelEntry ModelRead(const std::string& line)
{
    ModelEntry entry;
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return entry;
    std::string key = Lower(Trim(line.substr(0, equals)));
    std::string value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    const char* names[] = {"flightmodel", "aircraft", "trim"};
    for (int kind = 0; kind < 3; ++kind) {
        std::string name = names[kind];
        if (key.compare(0, name.size(), name) != 0)
            continue;
        std::string digits = key.substr(name.size());
        if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int number = atoi(digits.c_str());
        if (number > 1000)
            continue;
        entry.kind = kind;
        entry.number = number;
    }
    entry.value = value;
    return entry;
}

std::string FlightModelKey(const std::string& text)
{
    std::string key = Lower(text);
    for (char& c : key) {
        if (c == '/')
            c = '\\';
    }
    return key;
}

std::string KeptTitle(std::string title)
{
    for (char& c : title) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return title;
}

// `bytes` is a heap block of exactly `size` characters, so that a read past it is caught.
void Check(const char* bytes, size_t size, size_t returned, const char* flightModel,
           const char* title)
{
    const std::string buffer(bytes, size);
    TakeoffTrimSection section = ViewTakeoffTrimSection(bytes, size, returned);
    bool modelCut = false;
    std::vector<std::string> lines = ModelLines(buffer, returned, &modelCut);
    if (section.length > buffer.size())
        Fail("view longer than the buffer", static_cast<long long>(buffer.size()),
             static_cast<long long>(section.length));
    if (section.cut != modelCut)
        Fail("cut", modelCut, section.cut);

    // The first line of each key, by kind and number.
    std::map<int, std::string> first[3];
    for (const std::string& line : lines) {
        ModelEntry entry = ModelRead(line);
        if (entry.kind >= 0)
            first[entry.kind].emplace(entry.number, entry.value);
    }
    // A number is an entry's with its AircraftN or FlightModelN; a TrimN alone is none.
    std::map<int, bool> used;
    for (int kind = 0; kind < 2; ++kind) {
        for (auto& entry : first[kind])
            used[entry.first] = true;
    }
    int freeNumber = 0;
    for (int n = 1; n <= 1000 && !modelCut && freeNumber == 0; ++n) {
        if (!used.count(n))
            freeNumber = n;
    }

    // The lookup: flight model first (maps are in number order), then the title.
    int number = 0;
    std::string wantedModel = FlightModelKey(flightModel);
    if (!wantedModel.empty()) {
        for (auto& entry : first[0]) {
            if (!entry.second.empty() && FlightModelKey(entry.second) == wantedModel) {
                number = entry.first;
                break;
            }
        }
    }
    auto hasModel = [&](int n) { return first[0].count(n) && !first[0][n].empty(); };
    if (number == 0 && title[0] != '\0') {
        for (auto& entry : first[1]) {
            if ((wantedModel.empty() || !hasModel(entry.first)) && entry.second == KeptTitle(title)) {
                number = entry.first;
                break;
            }
        }
    }
    TakeoffTrimEntry found = FindTakeoffTrim(section, flightModel, title);
    if (found.found != (number != 0) || found.number != number)
        Fail("number", number, found.number);

    // The save: in place, else nothing after a cut, else the free number or none; TrimN, then
    // AircraftN, then FlightModelN where the entry lacks one and the aircraft has one.
    TakeoffTrimSave save = PlanTakeoffTrimSave(section, flightModel, title);
    TakeoffTrimSaveKind kind = number != 0  ? TakeoffTrimSaveKind::InPlace
                               : modelCut   ? TakeoffTrimSaveKind::SectionCut
                               : freeNumber ? TakeoffTrimSaveKind::NewEntry
                                            : TakeoffTrimSaveKind::Full;
    if (save.kind != kind)
        Fail("save", static_cast<int>(kind), static_cast<int>(save.kind));
    int saveNumber = number != 0 ? number : modelCut ? 0 : freeNumber;
    if (save.number != saveNumber)
        Fail("save number", saveNumber, save.number);
    std::vector<int> keys;
    if (saveNumber != 0) {
        keys = {TakeoffTrimKeyTrim, TakeoffTrimKeyAircraft};
        if (!wantedModel.empty() && !hasModel(saveNumber))
            keys.push_back(TakeoffTrimKeyFlightModel);
    }
    if (save.keyCount != static_cast<int>(keys.size()))
        Fail("keys to write", static_cast<long long>(keys.size()), save.keyCount);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (save.keys[i] != keys[i])
            Fail("key written", keys[i], save.keys[i]);
    }
    if (number == 0)
        return;
    if (found.hasFlightModel != hasModel(number))
        Fail("has flight model", hasModel(number), found.hasFlightModel);
    bool hasTrim = first[2].count(number) != 0;
    if (found.hasTrim != hasTrim)
        Fail("has trim", hasTrim, found.hasTrim);
    std::string trim = hasTrim ? first[2][number].substr(0, kValueReadSize - 1) : "";
    if (trim != found.trimText)
        Fail("trim text length", static_cast<long long>(trim.size()),
             static_cast<long long>(strlen(found.trimText)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    uint8_t answerKind = data[0];
    size_t modelLength = data[1] % 64, titleLength = data[2] % 64;
    data += 3;
    size -= 3;
    modelLength = std::min(modelLength, size);
    std::string flightModel(reinterpret_cast<const char*>(data), modelLength);
    data += modelLength;
    size -= modelLength;
    titleLength = std::min(titleLength, size);
    std::string title(reinterpret_cast<const char*>(data), titleLength);
    data += titleLength;
    size -= titleLength;
    // The questions end at a terminator, as the module's texts do.
    flightModel = flightModel.c_str();
    title = title.c_str();
    std::string buffer(reinterpret_cast<const char*>(data), size);
    // The answer: as the profile function gives it for a section that fits (up to the first double
    // terminator), the buffer full, or any number.
    size_t returned;
    switch (answerKind % 3) {
    case 0: {
        size_t end = buffer.find(std::string(2, '\0'));
        returned = end == std::string::npos ? buffer.size() : end + 1;
        break;
    }
    case 1: returned = size >= 2 ? size - 2 : 0; break;
    default: returned = static_cast<size_t>(answerKind) * 37; break;
    }
    char* exact = static_cast<char*>(malloc(size ? size : 1));
    memcpy(exact, buffer.data(), size);
    Check(exact, size, returned, flightModel.c_str(), title.c_str());
    free(exact);
    return 0;
}
