#pragma once

#include <firebird/Interface.h>

#include "core/firebird/db_error.h"

namespace fb {

// Turns the engine's exception into ours, with the server's formatted message.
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
    Firebird::ThrowStatusWrapper* w() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

}  // namespace fb
