#pragma once

#include <memory>
#include <vector>

class DocKind;

// The five kinds of the document tabs, in the order of the tabs, with their
// forms and printing wired in.
std::vector<std::unique_ptr<DocKind>> makeDocKinds();
