/*
 * Reads the system clock as local calendar fields or as plain seconds, and prints the fields
 * without a zone offset.
 */
#include "engine/os/DateTime.h"

#include <cstdio>
#include <ctime>

namespace zk {

DateTime DateTime::now_local() {
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string DateTime::iso_string() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

long long DateTime::unix_time() { return static_cast<long long>(std::time(nullptr)); }

}  // namespace zk
