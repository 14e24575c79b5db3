#pragma once

// Formatted writes into the open protocol; nothing is written while none is open.
void protocol_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
