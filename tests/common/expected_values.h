// Values the tests expect of the module, written down once here and apart from the module's code,
// so that a test of a text or a number never compares the code with itself. Native and Wine tests
// share them.
#pragma once

// 20 degrees in radians (the double nearest pi / 9): the trim limit of the tests' sample aircraft.
constexpr double kTwentyDegrees = 0.3490658503988659;

// The module's nine menu entries: their paths into the simulator's menu bar, and the texts of the
// popups and items those paths make: three items, the take-off trim's popup with three more, the
// trim switch's popup with two, and the settings dialog's item after them.
constexpr char kTrimButtonMenuPath[] = "&Modules|&Varimond|Trim &Button...";
constexpr char kAdjustTrimIncrementsMenuPath[] = "&Modules|&Varimond|&Adjust Trim Increments";
constexpr char kTrimWithMouseWheelMenuPath[] = "&Modules|&Varimond|Trim with &Mouse Wheel";
constexpr char kTakeoffTrimButtonMenuPath[] = "&Modules|&Varimond|&Take-off Trim|&Button...";
constexpr char kSaveCurrentTrimMenuPath[] = "&Modules|&Varimond|&Take-off Trim|&Save Current Trim";
constexpr char kRunTakeoffTrimMenuPath[] = "&Modules|&Varimond|&Take-off Trim|&Run to Take-off Trim";
constexpr char kTrimUpButtonMenuPath[] = "&Modules|&Varimond|Trim S&witch|&Up Button...";
constexpr char kTrimDownButtonMenuPath[] = "&Modules|&Varimond|Trim S&witch|&Down Button...";
constexpr char kSettingsMenuPath[] = "&Modules|&Varimond|&Settings...";
constexpr const char* kMenuPaths[] = {kTrimButtonMenuPath,      kAdjustTrimIncrementsMenuPath,
                                      kTrimWithMouseWheelMenuPath, kTakeoffTrimButtonMenuPath,
                                      kSaveCurrentTrimMenuPath, kRunTakeoffTrimMenuPath,
                                      kTrimUpButtonMenuPath,    kTrimDownButtonMenuPath,
                                      kSettingsMenuPath};
constexpr char kVarimondPopupText[] = "&Varimond";
constexpr const char* kMenuItemTexts[] = {"Trim &Button...", "&Adjust Trim Increments",
                                          "Trim with &Mouse Wheel"};
constexpr char kTakeoffTrimPopupText[] = "&Take-off Trim";
constexpr const char* kTakeoffTrimItemTexts[] = {"&Button...", "&Save Current Trim",
                                                 "&Run to Take-off Trim"};
constexpr char kTrimSwitchPopupText[] = "Trim S&witch";
constexpr const char* kTrimSwitchItemTexts[] = {"&Up Button...", "&Down Button..."};
constexpr char kSettingsItemText[] = "&Settings...";
