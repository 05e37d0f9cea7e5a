// Engine tests start each case as a new process would.
#include "tests/common/freshStart.h"

namespace {
const bool installed = freshStart::Install();
}  // namespace
