// Scroll view geometry, list layout, table view cells and page turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/table_view.h"
#include "support/engine_fixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::LinearLayoutParameter;
using engine::ui::ListView;
using engine::ui::PageView;
using engine::ui::ScrollView;
using engine::ui::TableView;
using engine::ui::TableViewCell;
using engine::ui::Widget;

// Builds scroll views, lists, tables and page views with round sizes, drives them through the
// inherited `input` and `frames`, and compares the resulting positions with sums that can be done
// by hand. Coordinates run upwards, so a container's y is the view height minus the content height
// while its top shows, and 0 at its bottom. `row` supplies sized, tagged items, while `Rows` feeds
// the tables and records what they request. Tests that need touches or running animations first
// add their view to `scene`; the pure list layout checks leave it out and read the result right
// after the call.
class ScrollListTest : public testing_support::EngineTest {
  protected:
    // The tag identifies an item after insertions and removals have shifted its index.
    static Layout* row(float w, float h, int tag) {
        auto* l = Layout::create();
        l->setContentSize(Size(w, h));
        l->setTag(tag);
        return l;
    }
};

TEST_F(ScrollListTest, InnerContainerIsNeverSmallerThanTheView) {
    auto* scroll = ScrollView::create();
    scroll->setContentSize(Size(200, 100));
    // Both sides are smaller than the view, so each is raised to it: 50 becomes 200 and 40 becomes
    // 100.
    scroll->setInnerContainerSize(Size(50, 40));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 100));
    scroll->setInnerContainerSize(Size(200, 400));
    // 100 high view minus 400 high content gives -300.
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -300)) << "top in view";
    scroll->jumpToBottom();
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, 0));
    // Half of the 300 points of travel, so y lands midway between -300 and 0.
    scroll->jumpToPercentVertical(50);
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -150));
}

TEST_F(ScrollListTest, AnimatedScrollArrivesAfterItsTimeAndReports) {
    auto* scroll = ScrollView::create();
    scroll->setContentSize(Size(200, 100));
    scroll->setInnerContainerSize(Size(200, 400));
    scene->addChild(scroll);
    std::vector<ScrollView::EventType> events;
    scroll->addEventListener([&](engine::Ref*, ScrollView::EventType t) { events.push_back(t); });
    scroll->scrollToBottom(0.5f, true);
    frames.runSeconds(0.25f);
    // Half the time has passed. The strict bounds below ask for some progress without fixing the
    // easing curve.
    const float midway = scroll->getInnerContainerPosition().y;
    EXPECT_GT(midway, -300);
    EXPECT_LT(midway, 0);
    // 0.25 + 0.3 = 0.55 seconds, a little past the 0.5 second scroll, so the position must be
    // exactly at its end.
    frames.runSeconds(0.3f);
    EXPECT_EQ(scroll->getInnerContainerPosition().y, 0);
    // Just the last event is checked; others may come before it while the content moves.
    EXPECT_EQ(events.back(), ScrollView::EventType::AUTOSCROLL_ENDED);
}

TEST_F(ScrollListTest, BounceLetsTheContentPassItsEndAndSpringsBack) {
    auto* scroll = ScrollView::create();
    scroll->setContentSize(Size(200, 100));
    scroll->setInnerContainerSize(Size(200, 400));
    scroll->setBounceEnabled(true);
    scene->addChild(scroll);
    input.touchBegan(Vec2(100, 50));
    input.touchMoved(Vec2(100, 30));  // pulls the top down past its end
    // The content already rests at its top, -300, so any further pull takes it below that. How far
    // it follows the finger is left open.
    EXPECT_LT(scroll->getInnerContainerPosition().y, -300);
    input.touchEnded(Vec2(100, 30));
    // The spring back is animated and needs frames to run after the finger lifts.
    frames.runSeconds(0.5f);
    EXPECT_EQ(scroll->getInnerContainerPosition().y, -300);

    scroll->setBounceEnabled(false);
    // The same pull, twice as long, with bounce off: the end now holds the content at -300.
    input.drag(Vec2(100, 50), Vec2(100, 10));
    EXPECT_EQ(scroll->getInnerContainerPosition().y, -300);
}

TEST_F(ScrollListTest, VerticalListStacksItemsTopDownWithMarginsAndGravity) {
    auto* list = ListView::create();
    list->setContentSize(Size(200, 100));
    list->setItemsMargin(4);
    list->pushBackCustomItem(row(100, 30, 1));
    // Tag 3 goes in before tag 2, so the insertion at index 1 below has to push it back to index
    // 2.
    list->pushBackCustomItem(row(50, 30, 3));
    auto* second = row(200, 20, 2);
    auto* param = LinearLayoutParameter::create();
    // The 6 is the top margin. It adds to the list's own spacing of 4, so the gap above this row
    // is 10 while the gap below it stays 4.
    param->setMargin({0, 6, 0, 0});
    second->setLayoutParameter(param);
    list->insertCustomItem(second, 1);

    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1)->getTag(), 2);
    // The rows and gaps come to 94, less than the view, so the container keeps the view's 100 and
    // the rows hang from its top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100)) << "30+4+6+20+4+30 < 100";
    // Layouts anchor at their corner; centre gravity puts the 100-wide row at x 50.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 70));
    // Going down from the first row: 70 - 4 - 6 - 20 = 40, then 40 - 4 - 30 = 6 for the last.
    // Across, a 200 wide row starts at 0 and a 50 wide one at (200 - 50) / 2 = 75.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 40));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(75, 6));

    for (int i = 0; i < 5; ++i) {
        list->pushBackCustomItem(row(100, 30, 10 + i));
    }
    // Each new row brings its 30 points and one gap of 4: 94 + 170 = 264.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 94 + 5 * 34);
    list->removeItem(0);
    list->removeLastItem();
    // Three rows plus five make eight; one is gone from each end.
    EXPECT_EQ(list->getItems().size(), 6u);
    list->getItem(0)->removeFromParent();  // directly: the list notices
    EXPECT_EQ(list->getItems().size(), 5u);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // With no items left the container shrinks back from the larger size to that of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100));
}

TEST_F(ScrollListTest, ABatchLaysTheListOutOnceWhenItsOutermostScopeEnds) {
    auto* list = ListView::create();
    list->setContentSize(Size(200, 100));
    {
        // The batch lasts as long as this named object, and its destructor ends it. An unnamed
        // temporary would end at once and hold nothing back.
        const ListView::LayoutBatch outer(list);
        {
            const ListView::LayoutBatch inner(list);
            for (int i = 0; i < 4; ++i) {
                list->pushBackCustomItem(row(100, 30, i));
            }
        }
        // Four rows of 30 would have grown the container to 120, so an unchanged 100 shows that
        // the end of the inner scope did not lay out the list.
        EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100)) << "held by the outer batch";
        list->removeItem(3);
    }
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100)) << "90 < 100";
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 70));
    // Three rows without spacing: the third one's bottom is 100 - 3 * 30 = 10.
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(50, 10));
    {
        const ListView::LayoutBatch batch(list);
        list->pushBackCustomItem(row(100, 30, 3));
    }
    // Four rows need 120, more than the view, so the container grows and the first row moves up to
    // 120 - 30 = 90.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 120));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 90));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(50, 0));
}

TEST_F(ScrollListTest, HorizontalListJumpsToAnItem) {
    auto* list = ListView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(100, 50));
    for (int i = 0; i < 5; ++i) {
        list->pushBackCustomItem(row(100, 50, i));
    }
    EXPECT_EQ(list->getInnerContainerSize(), Size(500, 50));
    list->jumpToItem(3, Vec2::ZERO, Vec2::ZERO);
    // Item 3 starts at 3 * 100 = 300, and a container x of -300 brings its left edge to that of
    // the view. The view's middle is then at 350, inside the item's 300..400.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(-300, 0));
    EXPECT_EQ(list->getCenterItemInCurrentView()->getTag(), 3);
    list->jumpToLeft();
    EXPECT_EQ(list->getCenterItemInCurrentView()->getTag(), 0);
}

// 100 rows of 30 points; counts what the table asks for.
class Rows : public engine::ui::TableViewDataSource {
  public:
    long numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, long) override { return Size(200, 30); }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        asked.push_back(idx);
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            ++created;
            cell = TableViewCell::create();
            auto* label = engine::Node::create();
            label->setName("label");
            // The child is added to new cells only. A reused cell must therefore come back with
            // its children, or the lookup by name below would find nothing to tag.
            cell->addChild(label);
        }
        cell->getChildByName("label")->setTag(static_cast<int>(idx));
        return cell;
    }
    // Tests change this between reloads; the table learns of it through reloadData().
    long count = 100;
    std::vector<long> asked;
    int created = 0;
};

TEST_F(ScrollListTest, TableAsksOnlyForVisibleCellsAndReusesThem) {
    Rows rows;
    auto* table = TableView::create(&rows, Size(200, 100));
    scene->addChild(table);
    table->reloadData();
    // The content is 100 * 30 = 3000 high, so showing its top takes 100 - 3000 = -2900.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -2900)) << "offset -range shows the first rows";
    EXPECT_EQ(rows.asked, (std::vector<long>{0, 1, 2, 3})) << "rows 0..3 cover 100 points";
    // Cells are placed from the top of the content: 3000 - 30 = 2970.
    EXPECT_EQ(table->cellAtIndex(0)->getPositionY(), 2970);

    rows.asked.clear();
    table->setContentOffset(Vec2(0, -2900 + 300));  // ten rows further
    EXPECT_EQ(rows.asked, (std::vector<long>{10, 11, 12, 13}));
    // The count stays at 4 because cells that scroll out are queued before their replacements are
    // requested. Asking first would create four more.
    EXPECT_EQ(rows.created, 4) << "the four cells that left were reused";
    // An index that is not on show has no cell, so callers must expect null here.
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    ASSERT_NE(table->cellAtIndex(10), nullptr);
    EXPECT_EQ(table->cellAtIndex(10)->getChildByName("label")->getTag(), 10) << "children kept";

    table->setContentOffset(Vec2(0, 0));
    // At offset 0 the view covers the lowest 100 points: rows 99, 98 and 97 fill 0..90, and row 96
    // the last 10.
    EXPECT_EQ(table->getVisibleIndices(), (std::vector<long>{96, 97, 98, 99}));
}

TEST_F(ScrollListTest, TableKeepsItsOffsetAcrossAReloadWhenTheCallerRestoresIt) {
    Rows rows;
    auto* table = TableView::create(&rows, Size(200, 100));
    scene->addChild(table);
    table->reloadData();
    // The view covers 1900..2000 measured from the top, which is rows 63 to 66.
    table->setContentOffset(Vec2(0, -1000));
    const Vec2 kept = table->getContentOffset();
    const auto shown = table->getVisibleIndices();

    rows.count = 100;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -2900)) << "a reload starts at the top";
    // The saved offset fits because the row count, and with it the content height of 3000, is the
    // same after the reload.
    table->setContentOffset(kept);
    EXPECT_EQ(table->getContentOffset(), kept);
    EXPECT_EQ(table->getVisibleIndices(), shown);
    // At most two screens of four cells; jumping and reloading must not create a fresh set each
    // time.
    EXPECT_LE(rows.created, 8);

    rows.count = 2;  // fewer rows than the view holds
    table->reloadData();
    EXPECT_EQ(table->getVisibleIndices(), (std::vector<long>{0, 1}));
    // The first row ends at the top of the view, 100 - 30 = 70. Stacked up from the bottom, two
    // rows would put it at 30.
    EXPECT_EQ(table->cellAtIndex(0)->getPositionY(), 70) << "filled from the top";
}

TEST_F(ScrollListTest, TouchingACellWithoutMovingTellsTheDelegate) {
    struct Delegate : engine::ui::TableViewDelegate {
        void tableCellTouched(TableView*, TableViewCell* cell) override {
            touched.push_back(cell->getIdx());
        }
        std::vector<long> touched;
    } delegate;
    Rows rows;
    auto* table = TableView::create(&rows, Size(200, 100));
    table->setDelegate(&delegate);
    scene->addChild(table);
    table->reloadData();
    input.tap(Vec2(50, 85));  // second row from the top: 70..100 is row 0
    input.tap(Vec2(50, 55));
    // Starts on row 1 but travels 40 points, so it counts as a scroll and adds no third entry.
    input.drag(Vec2(50, 55), Vec2(50, 95));
    EXPECT_EQ(delegate.touched, (std::vector<long>{0, 1}));
}

// A delegate may change the rows and reload from tableCellWillRecycle, during a reload or a
// scroll; the table ends up showing the new rows.
TEST_F(ScrollListTest, DelegateMayReloadFromTableCellWillRecycle) {
    struct Delegate : engine::ui::TableViewDelegate {
        void tableCellTouched(TableView*, TableViewCell*) override {}
        void tableCellWillRecycle(TableView* table, TableViewCell*) override {
            // Ends the recursion. The nested reload recycles cells too and comes back here, where
            // the count of 3, set before that reload, makes it return.
            if (rows->count != 100) {
                return;
            }
            rows->count = 3;
            table->reloadData();
        }
        Rows* rows = nullptr;
    };
    // Reaches the hook by both routes: a reload that recycles the cells on show, and a ten row
    // jump that moves them out of view.
    for (const bool byScroll : {false, true}) {
        SCOPED_TRACE(byScroll ? "scroll" : "reload");
        Rows rows;
        Delegate delegate;
        delegate.rows = &rows;
        auto* table = TableView::create(&rows, Size(200, 100));
        scene->addChild(table);
        table->reloadData();
        // Set after the first fill, so the hook starts with a full screen of 100-row cells to
        // recycle.
        table->setDelegate(&delegate);
        if (byScroll) {
            table->setContentOffset(Vec2(0, -2900 + 300));
        } else {
            table->reloadData();
        }
        EXPECT_EQ(rows.count, 3);
        EXPECT_EQ(table->getVisibleIndices(), (std::vector<long>{0, 1, 2}));
        for (long idx : {0L, 1L, 2L}) {
            ASSERT_NE(table->cellAtIndex(idx), nullptr);
            EXPECT_EQ(table->cellAtIndex(idx)->getIdx(), idx);
        }
        // Counts real children, because a cell dropped from the table's index but still attached
        // would not show up in getVisibleIndices().
        EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), 3u) << "a cell was left behind";
        // `rows` and `delegate` end with this pass of the loop, so the table lets go of the
        // delegate and leaves the scene first.
        table->setDelegate(nullptr);
        table->removeFromParent();
    }
}

TEST_F(ScrollListTest, PageViewTurnsOnALongSwipeAndReports) {
    auto* pages = PageView::create();
    pages->setContentSize(Size(100, 100));
    for (int i = 0; i < 3; ++i) {
        pages->addPage(row(100, 100, i));
    }
    scene->addChild(pages);
    int turns = 0;
    pages->addEventListener([&](engine::Ref*, PageView::EventType) { ++turns; });
    // 10 points on a 100 wide page stay on page 0, while the 60 point swipe further down turns it.
    input.drag(Vec2(80, 50), Vec2(70, 50));  // short: springs back
    frames.runSeconds(0.4f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    input.drag(Vec2(80, 50), Vec2(20, 50));
    frames.runSeconds(0.4f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-100, 0));
    pages->setCurrentPageIndex(2);
    // Setting the index from code moves the container at once: no frame runs between the call and
    // this check.
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-200, 0));
    // Two page changes, one by swipe and one from code, give two reports; the swipe that springs
    // back adds none.
    EXPECT_EQ(turns, 2);
    EXPECT_NE(engine::NodeQuery::dumpTree(pages).find("PageView pos=(0,0) size=(100,100)"),
              std::string::npos);
}

}  // namespace
