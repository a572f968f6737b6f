// Inserting rows into a list view inside a layout batch, as a long leaderboard does: the time
// per row at 10,000 rows must stay within 1.5 times the time per row at 1,000, so building a
// list grows linearly with its length.
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "support/bench_harness.h"

namespace {

// One round: the milliseconds per 1,000 rows of building a list of `count` rows and laying it
// out (a row alone takes microseconds).
double insertRows(int count) {
    engine::RefPtr<engine::ui::ListView> list = engine::ui::ListView::create();
    list->setContentSize(engine::Size(300, 400));
    std::vector<engine::RefPtr<engine::ui::Layout>> rows;
    for (int i = 0; i < count; ++i) {
        engine::ui::Layout* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(300, 40));
        rows.emplace_back(row);
    }
    const double ms = bench::timeMs([&] {
        const engine::ui::ListView::LayoutBatch batch(list.get());
        for (const auto& row : rows) {
            list->pushBackCustomItem(row.get());
        }
    });
    bench::check(list->getItems().size() == size_t(count), "every row inserted");
    bench::check(list->getInnerContainerSize().height == 40.0f * float(count), "laid out once");
    bench::check(rows.front()->getPosition().y == 40.0f * float(count - 1), "first row on top");
    list = nullptr;
    rows.clear();
    engine::AutoreleasePool::getInstance()->drain();
    return ms * 1000 / count;
}

}  // namespace

int main() {
    return bench::run([] {
        engine::Director::getInstance();
        const auto result = bench::paired(
            2, 15, [] { return insertRows(10000); }, [] { return insertRows(1000); });
        bench::row("inserting 10,000 rows into a list view, per 1,000 rows", result.project,
                   "the same at 1,000 rows", result.floor, 1.5);
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
