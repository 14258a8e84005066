// Parsers for the value texts of INI files. Each takes a terminated text of any length.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Decimal floating-point number (a value of aircraft.cfg): leading blanks, optional sign, digits
// with an optional '.' and fraction, optional exponent; what follows it is not read. '.' is the
// separator whatever the locale. Text without a number gives 0. The double nearest the number
// written, however many digits it has (ties to even). Never answers NaN ("nan", "inf" are no
// number); a number too large for a double gives an infinity.
double ParseDecimalValue(const char* text);

// Whether a strict decimal number may begin with a sign.
enum class DecimalSign {
    Refused,    // a setting's step or rate: "-0.5" and "+0.5" are no such number
    Taken,      // a take-off trim's degrees: "-1.25"; "+2" is nose up, as the unsigned values are
};

// A decimal number and nothing else, as pilots write it in the files they keep and in the
// settings dialog: blanks around it, then digits with at most one '.' (at least one digit in all:
// "5", "0.25", ".5", "5."), a '+' or '-' before them when the sign is taken; no exponent. The
// double nearest the number written, as ParseDecimalValue reads it. Refused: any other text ("2,5",
// "1e3", "two", "", "- 1", "nan", "1.0x") and digits too many for a finite double; then the value
// is not written.
bool ParseStrictDecimal(const char* text, DecimalSign sign, double* value);

// A switch as pilots write it: yes/no, on/off, true/false in any case (ASCII), or a whole number
// (an optional sign and digits: 0 is off, any other is on); blanks around it are ignored. False
// for any other text ("1abc", "0x1", "1.0", "maybe"), and then the value is not written.
bool ParseSwitch(const char* text, bool* on);

// A profile read of a number, a switch or a button value goes through a buffer of this size (a
// value fills it only when it is longer than any such value, or when the read cut it).
constexpr size_t kValueReadSize = 258;
// Such a value is used up to 63 characters before its comment.
constexpr size_t kValueSize = 64;

// The value of a number, switch or button key without its comment: the text as a profile read gave
// it into a buffer of readCapacity characters, cut before the first ';' that follows a blank
// (space or tab) after the value's first character ("1 ; on" is "1"; "1;on" stays "1;on"), blanks
// around the result dropped. False, with the value empty, when the result does not fit in
// valueCapacity (kValueSize: 63 characters), or when the read filled its buffer (readCapacity - 1
// characters) and no comment begins in it: the read may have cut the value itself. An empty
// result is true (the caller treats it as an empty key).
bool ValueBeforeComment(const char* read, size_t readCapacity, char* value, size_t valueCapacity);

// The value of a text that holds no comment (a field of the settings dialog), by the same rule:
// the blanks around it dropped; false, with the value empty, when the rest does not fit in
// valueCapacity (kValueSize: 63 characters). A ';' is the value's.
bool ValueWithoutComment(const char* text, char* value, size_t valueCapacity);

enum ButtonValue {
    ButtonValueCode,
    ButtonValueNone,
    ButtonValueRefused,
    ButtonValueNotOnAStick,    // hex digits of a button number from 0x90 to 0xff
};

// The inputs of a stick a button code's low byte names: its 128 buttons (00 to 7f) and the four
// directions of its four hats (80 to 8f).
constexpr unsigned kStickInputCodes = 0x90;

// A button value as pilots write it, blanks around it ignored: none, off, no, ffff or -1 (any ASCII
// case), or any way of writing 0xffff, mean no button; one to four hex digits, with or without
// 0x/0X, are a button code (joystick in the high byte, not limited here; a stick's input in the
// low byte), except a number from 0x90 to 0xff in the low byte (no input of a stick):
// ButtonValueNotOnAStick.
// Refused: an empty text, and any other text ("xyz", "0x", "12345", "1 2", "5;x"). *code is
// written only for ButtonValueCode.
ButtonValue ParseButtonValue(const char* text, uint16_t* code);

// A whole number, blanks around it ignored: an optional sign, then decimal digits and nothing else
// ("25.5", "abc", "", "0x10" refused). A sign is taken so that "-5" is reported by the caller as
// out of its range, which tells the pilot more than "not a number". A number outside the 32-bit
// range is its nearer end (INT32_MAX for "99999999999"), never a wrap: the caller's range then
// gives its own end. False, with the value not written, for any other text.
bool ParseWholeNumber(const char* text, int32_t* value);

// The number a value text begins with, read by the rule of GetPrivateProfileIntA (checked under
// Wine): leading blanks and control characters, an optional sign, a base from a prefix in lower
// case (0x 16, 0o 8, 0b 2; ten without one), the digits up to the first other character ("25.5"
// gives 25, "abc" 0, "0x10" 16, "0X10" 0); only the first 29 characters of the text count (its read
// goes through a 30-character buffer). Unlike the platform's sum, which wraps around, a number
// outside the 32-bit range is its nearer end ("99999999999abc" is INT32_MAX).
int32_t LeadingIntegerValue(const char* text);

// The shortest text of a decimal number that reads back as exactly this value, with no exponent
// ("0.25", "1", "0.1"); "%.17g" for a value no such text reaches.
void FormatShortestDecimal(char* text, size_t capacity, double value);
