/*
 * Answers time queries from the device or from functions set in its place. Three override slots
 * are filled by the setters and read by the queries; an empty slot means the device clock, except
 * that UtcSeconds tries the local override first. The calendar part turns a civil date into a day
 * count by integer arithmetic, which SecondsOf scales to seconds.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace platform {

Clock::NowFunction& Clock::Override() {
    // Built on first use, so setting it during the static initialisation of another source file
    // works too.
    static NowFunction now;
    return now;
}

DateTime Clock::Now() {
    const NowFunction& now = Override();
    return now ? now() : DeviceNow();
}

void Clock::SetNow(NowFunction now) {
    Override() = std::move(now);
}

Clock::SecondsFunction& Clock::UtcOverride() {
    static SecondsFunction now;
    return now;
}

std::function<double()>& Clock::MonotonicOverride() {
    static std::function<double()> now;
    return now;
}

long long Clock::UtcSeconds() {
    if (const SecondsFunction& utc = UtcOverride()) return utc();
    if (const NowFunction& local = Override()) return SecondsOf(local());
    return static_cast<long long>(std::time(nullptr));
}

void Clock::SetUtcNow(SecondsFunction now) {
    UtcOverride() = std::move(now);
}

double Clock::MonotonicSeconds() {
    if (const auto& now = MonotonicOverride()) return now();
    // Set once, by the first call that gets here, so the seconds count from that call.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Clock::SetMonotonic(std::function<double()> now) {
    MonotonicOverride() = std::move(now);
}

DateTime Clock::DeviceNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    return d;
}

long long Clock::DaysFromCivil(int year, int month, int day) {
    // Days of the proleptic Gregorian calendar, with March as the first month of the year so
    // that the leap day comes last.
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted to round down: y = -1 gives
    // -400 / 400 = -1 and a year of era of 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    // The fraction gives the days before month mp counted from March: April (1) gives 155 / 5 =
    // 31, May (2) gives 308 / 5 = 61.
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so
    // 1970-01-01 comes out as 0.
    return era * 146097 + doe - 719468;
}

long long Clock::SecondsOf(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

bool Clock::IsValid(const DateTime& t) {
    // The month is checked first because it indexes kDays below.
    if (t.month < 1 || t.month > 12 || t.day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    return t.day <= days && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60;
}

}  // namespace platform
