// The module's log: one line per message, "<module name>:<message>" and CR LF, flushed at once.
// Messages logged while no log is open are dropped.
#pragma once

void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
