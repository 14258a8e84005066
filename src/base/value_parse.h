// Parsers for the value texts of INI files. The module reads every value through a
// 16-character buffer, so at most 15 characters reach these.
#pragma once
#include <stdint.h>

// Base-16 number: leading blanks, optional sign, optional 0x/0X, hex digits of either case.
// Stops at the first other character; no digit gives 0; saturates at the signed 32-bit range.
int32_t ParseHexValue(const char* text);

// Decimal floating-point number: leading blanks, optional sign, digits with an optional '.'
// and fraction, optional exponent. '.' is the separator whatever the locale. Text without a
// number gives 0. Never answers NaN; an exponent too large for a double gives an infinity.
double ParseDecimalValue(const char* text);

// A plain decimal number and nothing else: blanks around it, then digits with at most one '.'
// (at least one digit in all; no sign, no exponent): "5", "0.25", ".5", "5.". False for any other
// text, and then the value is not written.
bool ParsePlainDecimal(const char* text, double* value);

// A switch as pilots write it: yes/no, on/off, true/false in any case (ASCII), or a whole number
// (an optional sign and digits: 0 is off, any other is on); blanks around it are ignored. False
// for any other text ("1abc", "0x1", "1.0", "maybe"), and then the value is not written.
bool ParseSwitch(const char* text, bool* on);
