// Local wall-clock date and time.
#pragma once

#include <string>

namespace zk {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime now_local();
    // "YYYY-MM-DDTHH:MM:SS"
    std::string iso_string() const;
    // Seconds since 1970-01-01 UTC.
    static long long unix_time();
};

}  // namespace zk
