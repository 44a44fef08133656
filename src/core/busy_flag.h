#pragma once

// The main window's busy flag: set while a list reload or a document command
// runs, so that the data sets' signals cannot start a nested reload. Scopes
// nest; the flag clears when the outermost scope ends, also on an error.
class BusyFlag {
public:
    bool isSet() const { return depth_ > 0; }

    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : flag_(flag) { ++flag_.depth_; }
        ~Scope() { --flag_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyFlag& flag_;
    };

private:
    int depth_ = 0;
};
