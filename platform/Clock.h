#pragma once
// The wall clock of the player's device, as local civil time and as UTC seconds, and a
// monotonic clock for the length of a run. The engine's frame clock is a different thing; this
// one answers "what time is it now" for things that outlive a run (the offline earnings), where
// only UTC counts: a change of time zone moves the local time, never the time away. Tests
// replace the clocks with fixed moments.
#include <functional>

namespace platform {

/// A local calendar moment with a resolution of one second.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    using NowFunction = std::function<DateTime()>;
    using SecondsFunction = std::function<long long()>;

    Clock() = delete;

    /// The current local time (the replaced function's answer when one is set).
    static DateTime Now();
    /// Replaces the clock; an empty function goes back to the device clock.
    static void SetNow(NowFunction now);
    /// The device clock's local time.
    static DateTime DeviceNow();
    /// Seconds since 1970-01-01 00:00 UTC now: the replaced UTC clock's answer when one is set,
    /// else (a replaced local clock) that local moment read as UTC, else the device's UTC time.
    static long long UtcSeconds();
    /// Replaces the UTC clock; an empty function goes back to the rule above.
    static void SetUtcNow(SecondsFunction now);
    /// Seconds of a clock that only moves forward, whatever the wall clock does (the time since
    /// this process started; replaceable for tests).
    static double MonotonicSeconds();
    /// Replaces the monotonic clock; an empty function goes back to the device's.
    static void SetMonotonic(std::function<double()> now);
    /// Whole days from 1970-01-01 to the date (negative before it); proleptic Gregorian.
    static long long DaysFromCivil(int year, int month, int day);
    /// Seconds from 1970-01-01 00:00 to the moment, counted as if every day had 86400 seconds.
    static long long SecondsOf(const DateTime& t);
    /// Whether month and day name a real date and the time of day is in range.
    static bool IsValid(const DateTime& t);

private:
    static NowFunction& Override();
    static SecondsFunction& UtcOverride();
    static std::function<double()>& MonotonicOverride();
};

}  // namespace platform
