// The running program's version text, as files it writes name their maker.
#pragma once

constexpr const char* PelorinVersionText = "Pelorin Version 1.8a";
