#include "table/collect_the_papers.h"

namespace fs {

eng::Seq CollectThePapers::CollectIt(float t) { co_await eng::Wait(t); }

}  // namespace fs
