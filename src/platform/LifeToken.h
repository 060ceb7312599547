// A liveness token: what a callback that may outlive its object checks before touching it.
#pragma once
#include <memory>

namespace pb {

/// An object that is not itself held by shared pointer (or must not be kept alive by its
/// callbacks) keeps one LifeToken and hands watch() to every callback that may run after it is
/// gone: a queue completion, a channel's end, a tick listener. The callback returns at once when
/// its watch has expired. The watch also serves as the weak owner of runtime listeners
/// (EventDispatcher, Timer, DelayedCalls::callGuarded), which are then skipped and dropped.
/// Not copyable: a copy of the object would be another object with a life of its own.
class LifeToken {
public:
    using Watch = std::weak_ptr<void>;

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    /// A watch that expires when the token is destroyed or renewed.
    Watch watch() const { return token_; }
    /// Expires every watch handed out so far, so the callbacks of earlier work (a restarted
    /// load) no longer count; later watches follow the new token.
    void renew() { token_ = std::make_shared<char>(0); }
    /// Expires every watch handed out so far, and later ones too until the next renew (an object
    /// destroyed ahead of its destructor, a load given up).
    void end() { token_.reset(); }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

}  // namespace pb
