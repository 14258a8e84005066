/* The host's own settings dialog: its template and its controls (host_dialog.rc, host_dialog.h).
   Plain defines, which the resource compiler reads too. */
#pragma once
#define IDD_HOST_SETTINGS 900
#define IDC_HOST_PILOT_NAME 1001
#define IDC_HOST_REALISTIC_TRIM 1002
#define IDC_HOST_FRAME_RATE 1003
#define IDC_HOST_SUMMARY 1004
#define IDC_HOST_APPLY 1005
