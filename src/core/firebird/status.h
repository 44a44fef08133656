#pragma once

#include <firebird/Interface.h>

#include <memory>

#include "core/firebird/db_error.h"

namespace fb {

// Turns the engine's exception into ours, with the server's formatted message;
// a broken connection or a shut-down server becomes ConnectionLost.
[[noreturn]] void rethrow(const Firebird::FbException& e);

template <typename F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        rethrow(e);
    }
}

// A status wrapper for one call sequence; disposes of the status at scope end.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* w() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// Ends an interface the way its kind needs on every path: a statement is
// freed, a cursor closed, a transaction rolled back, an attachment detached,
// a builder disposed; when that call fails the reference is released.
void finish(Firebird::IAttachment* p) noexcept;
void finish(Firebird::ITransaction* p) noexcept;
void finish(Firebird::IStatement* p) noexcept;
void finish(Firebird::IResultSet* p) noexcept;
void finish(Firebird::IXpbBuilder* p) noexcept;
inline void finish(Firebird::IReferenceCounted* p) noexcept {
    p->release();
}

struct Finisher {
    template <typename T>
    void operator()(T* p) const noexcept {
        if (p) finish(p);
    }
};

// The owner of one interface pointer.
template <typename T>
using Ref = std::unique_ptr<T, Finisher>;

// Lets go of a handle whose connection is gone: nothing is asked of the server.
template <typename T>
void abandon(Ref<T>& ref) noexcept {
    if (T* p = ref.release()) p->release();
}

}  // namespace fb
