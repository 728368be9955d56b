#pragma once
// A parameterless multicast callback (the destroy callback every event registers with).
#include <functional>
#include <vector>

namespace Orrinth::Core {

class Action {
public:
    /// Appends a callback.
    Action& operator+=(std::function<void()> f) {
        _calls.push_back(std::move(f));
        return *this;
    }
    /// Calls every callback in the order they were added.
    void operator()() const {
        auto calls = _calls;  // a callback may add more; they run next time
        for (auto& f : calls) f();
    }
    bool empty() const { return _calls.empty(); }
    size_t size() const { return _calls.size(); }

private:
    std::vector<std::function<void()>> _calls;
};

}  // namespace Orrinth::Core
