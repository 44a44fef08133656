#pragma once

#include <QByteArray>

class Tdm;

// One command of the operator: every statement it runs lands together or not
// at all. A savepoint on the seat's transaction is set when the unit opens and
// rolled back when the unit ends without commit() (an exception, an early
// return). Units nest: only the outermost commit publishes the work (commit
// retaining); commits asked for inside a unit wait for it.
//
//     UnitOfWork unit(dm);
//     ... statements, data-set posts ...
//     unit.commit();
class UnitOfWork {
public:
    explicit UnitOfWork(Tdm& dm);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    void commit();

private:
    Tdm& dm_;
    QByteArray savepoint_;
    bool outermost_ = false;
    bool done_ = false;
};
