// Each aircraft's take-off trim, in a section of the settings file of its own named after the
// module ("[varimond take-off trims]"): a numbered pair of keys per aircraft, its title whole
// ("Aircraft1=<title>") and its trim in degrees with four decimals ("Trim1=-1.2500"). Titles are
// compared whole, letter case and all, in the form the file keeps (control characters as '?').
#pragma once

// The take-off trim saved for the aircraft of that title, in degrees; false when none is.
bool FindTakeoffTrim(const char* title, double* degrees);
// Saves the take-off trim of the aircraft of that title: its pair's trim is replaced, or a new pair
// follows the last. False when it was not written.
bool SaveTakeoffTrim(const char* title, double degrees);
