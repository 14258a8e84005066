/* The settings dialog's template and its controls (settings_dialog.rc, settings_dialog.cpp).
   Plain defines, which the resource compiler reads too. */
#pragma once
#define IDD_VARIMOND_SETTINGS 100
#define IDC_ADJUST_TRIM_INCREMENTS 1001
#define IDC_TRIM_WITH_MOUSE_WHEEL 1002
#define IDC_SHOW_TRIM_POSITION 1003
#define IDC_LOGGING 1004
#define IDC_TRIM_STEP_LABEL 1010
#define IDC_TRIM_STEP 1011
#define IDC_TRIM_RATE_LABEL 1012
#define IDC_TRIM_RATE 1013
#define IDC_TRIM_STEP_HINT 1014
#define IDC_TRIM_RATE_HINT 1015
/* A role of the buttons has two controls, in the role table's order from IDC_ROLE_BUTTONS on: its
   push button, then the text of the button the dialog holds (settings_form.h). */
#define IDC_ROLE_BUTTONS 1020
#define IDC_TRIM_BUTTON 1020
#define IDC_TRIM_BUTTON_IN_USE 1021
#define IDC_TAKEOFF_BUTTON 1022
#define IDC_TAKEOFF_BUTTON_IN_USE 1023
#define IDC_TRIM_UP_BUTTON 1024
#define IDC_TRIM_UP_BUTTON_IN_USE 1025
#define IDC_TRIM_DOWN_BUTTON 1026
#define IDC_TRIM_DOWN_BUTTON_IN_USE 1027
#define IDC_BUTTONS_HINT 1028
#define IDC_AIRCRAFT_TITLE 1030
#define IDC_AIRCRAFT_LIMIT 1031
#define IDC_AIRCRAFT_TAKEOFF_TRIM 1032
#define IDC_SAVE_CURRENT_TRIM 1033
#define IDC_LINE 1040
