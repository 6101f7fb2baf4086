#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A notification with listeners: a button's click, a slider's or drop-down's change. Listeners run in the
// order they were added; ones added or removed while it is raised take effect from the next raise.
template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for RemoveListener; std::function cannot be compared, so this is how one leaves.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void RemoveListener(int token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.listener)
                e.listener(args...);
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastToken_ = 0;
};

} // namespace Engine
