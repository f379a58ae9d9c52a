#pragma once

inline constexpr const char* kVestrelVersion = "1.0.0";
