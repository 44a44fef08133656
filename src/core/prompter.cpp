/*
 * Keeps a borrowed Prompter pointer; setPrompter must run before prompter().
 */
#include "core/prompter.h"

namespace {
Prompter* current = nullptr;
}

Prompter& prompter() {
    Q_ASSERT(current);
    return *current;
}

void setPrompter(Prompter* p) {
    current = p;
}
